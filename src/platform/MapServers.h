#pragma once

#include <QString>

// The servers of the map page, as the operator sets them at start-up: where tiles come from (an
// address template holding {z}, {x}, {y} and, where the server wants one, {key}), the line of
// attribution those tiles require, and where places are named (an address template holding {lat}
// and {lon}). Empty texts: none set.
struct MapServers {
    QString apiKey;
    QString tileTemplate;
    QString attribution;
    QString geocoderTemplate;

    static const MapServers& current();
    static void use(MapServers servers);
};
