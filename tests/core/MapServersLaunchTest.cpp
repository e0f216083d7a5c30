/*
 * Starts the application once with map servers written into its configuration and checks what
 * MapServers::current then holds. The settings have to be stored before the launch, because that
 * is when they are read.
 */
#include "app/AppDelegate.h"
#include "core/RWFile.h"
#include "platform/MapServers.h"

#include "ClosedPort.h"
#include "LogCapture.h"
#include "PhoneScreen.h"

#include <QApplication>

#include <gtest/gtest.h>

namespace {

QString configText(const char* key) {
    return RWFile::getInstance()->readSiglePropertiesFromFile(QString::fromLatin1(key)).toString();
}

// The seed sets no map server; the operator's are read at launch, and a tile address that cannot
// address tiles is logged once and left out.
TEST(MapServersAtLaunch, TheConfigurationNamesTheMapServers) {
    const ClosedPort server;
    RWFile* store = RWFile::getInstance();
    store->copyFile();
    for (const char* key : {"map_tile_url", "map_tile_attribution", "map_geocoder_url"}) {
        // Valid but empty: the keys are there in the fresh configuration, only without a value.
        EXPECT_TRUE(store->readSiglePropertiesFromFile(QString::fromLatin1(key)).isValid()) << key;
        EXPECT_TRUE(configText(key).isEmpty()) << key;
    }
    store->writePropertiesToFile("TarvoServer_port", QString::number(server.port()));
    // The address has places for {z} and {x} but none for {y}, so it cannot name a single tile.
    store->writePropertiesToFile("map_tile_url", "https://tiles.invalid/{z}/{x}.png");
    store->writePropertiesToFile("map_tile_attribution", "(c) Test tiles");
    store->writePropertiesToFile("map_geocoder_url", "https://names.invalid/reverse?lat={lat}&lon={lon}");
    // Set up before the launch so that the warning given during it is caught.
    const LogCapture log("tarvo.controls");

    AppDelegate delegate;
    ASSERT_TRUE(delegate.application(qApp, phoneWindowOptions()));

    const MapServers& servers = MapServers::current();
    EXPECT_EQ(servers.apiKey, configText("map_api_key"));
    EXPECT_EQ(servers.apiKey.size(), 39);
    // The refused address leaves the template empty, while the attribution and the geocoder
    // address are taken over unchanged.
    EXPECT_TRUE(servers.tileTemplate.isEmpty());
    EXPECT_EQ(log.warnings(QStringLiteral("map tile address")), 1);
    EXPECT_EQ(servers.attribution, "(c) Test tiles");
    EXPECT_EQ(servers.geocoderTemplate, "https://names.invalid/reverse?lat={lat}&lon={lon}");
}

} // namespace
