#pragma once

#include <QString>

// The map view package of the map page, handed its API key and its servers once at launch.
namespace MapPackage {
void provideAPIKey(const QString& key);
// A tile template without {z}, {x} and {y} is logged and left out: the map then shows no tiles.
void provideServers(const QString& tileTemplate, const QString& attribution, const QString& geocoderTemplate);
} // namespace MapPackage
