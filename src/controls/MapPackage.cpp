/*
 * Writes the map key and the map servers into the shared MapServers settings. Each function copies
 * the current settings, changes its own fields and puts the copy back, so the two can be called in
 * either order without erasing each other's values.
 */
#include "controls/MapPackage.h"

#include "core/Logging.h"
#include "platform/MapServers.h"

namespace MapPackage {

void provideAPIKey(const QString& key) {
    qCInfo(lcControls) << "map package key" << (key.isEmpty() ? "missing" : "set");
    MapServers servers = MapServers::current();
    servers.apiKey = key;
    MapServers::use(std::move(servers));
}

void provideServers(const QString& tileTemplate, const QString& attribution,
                    const QString& geocoderTemplate) {
    MapServers servers = MapServers::current();
    // All three placeholders must occur: a template ending in "{z}/{x}.png" fails for want of {y}.
    // An empty template fails too, but without the warning, and counts as no tile server.
    const bool addressesTiles = tileTemplate.contains(QLatin1String("{z}")) &&
                                tileTemplate.contains(QLatin1String("{x}")) &&
                                tileTemplate.contains(QLatin1String("{y}"));
    if (!tileTemplate.isEmpty() && !addressesTiles)
        qCWarning(lcControls) << "the map tile address lacks {z}, {x} or {y}; the map shows no tiles:"
                              << tileTemplate;
    servers.tileTemplate = addressesTiles ? tileTemplate : QString();
    servers.attribution = attribution;
    servers.geocoderTemplate = geocoderTemplate;
    qCInfo(lcControls) << "map tile server" << (servers.tileTemplate.isEmpty() ? "none" : "set") << "geocoder"
                       << (geocoderTemplate.isEmpty() ? "none" : "set");
    MapServers::use(std::move(servers));
}

} // namespace MapPackage
