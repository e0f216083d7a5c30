/*
 * Keeps one process-wide set of map servers, empty until use() replaces it whole.
 */
#include "platform/MapServers.h"

namespace {

MapServers& held() {
    static MapServers servers;
    return servers;
}

} // namespace

const MapServers& MapServers::current() {
    return held();
}

void MapServers::use(MapServers servers) {
    held() = std::move(servers);
}
