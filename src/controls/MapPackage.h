#pragma once

#include <QString>

// The map view package of the map page, handed its API key once at launch.
namespace MapPackage {
void provideAPIKey(const QString& key);
}
