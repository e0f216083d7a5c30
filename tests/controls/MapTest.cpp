/*
 * Opens the map page as the application does and checks what its map view paints, asks for and
 * logs. refreshCenter() gives a TarvoMap its MapPanelView, whose TileFetcher gets tiles from the
 * addresses in MapServers; the tests point these at a loopback server that answers each tile with
 * a colour worked out from its path, so one pixel tells which tile is where. The addresses are
 * shared state and must be set before a page is opened. Arrivals, requests and repaints come
 * through the event loop, hence the many waitUntil() calls.
 */
#include "ClosedPort.h"
#include "ControlsFixture.h"
#include "LogCapture.h"
#include "LoopbackHttpServer.h"

#include "controls/MapPackage.h"
#include "controls/PopUpView.h"
#include "controls/TarvoMap.h"
#include "platform/MapPanelView.h"
#include "platform/MapServers.h"
#include "platform/TileFetcher.h"

#include <QBuffer>
#include <QNativeGestureEvent>
#include <QPushButton>
#include <QRegularExpression>
#include <QSet>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

namespace {

using MapPages = ControlsTest;

const TarvoMap::Coordinate tokyo{35.68, 139.76};
// What a map pixel shows where no tile has been painted, away from the panel's lines.
const QColor panel(0xe8, 0xe4, 0xd8);

TEST_F(MapPages, CentresOnThePlaceWithItsMarkerAndGoesBack) {
    window.show();
    globe()->isMapOpened = true;
    auto* page = new TarvoMap();
    ASSERT_TRUE(page->popview);
    EXPECT_EQ(page->geometry(), QRect(0, 0, 375, 667));
    auto* back = page->findChild<QPushButton*>();
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(back->geometry(), QRect(0, 0, 80, 40));

    page->popview->show();
    page->refreshCenter(tokyo, {{QStringLiteral("Name"), QStringLiteral("Station")},
                                {QStringLiteral("Street"), QStringLiteral("Main St")}});
    ASSERT_TRUE(page->packageMapView);
    MapPanelView& map = *page->packageMapView;
    EXPECT_EQ(map.geometry(), QRect(0, 40, 375, 627));
    EXPECT_NEAR(map.latitude(), 35.68, 1e-9);
    EXPECT_NEAR(map.longitude(), 139.76, 1e-9);
    EXPECT_EQ(map.zoom(), 14);
    EXPECT_TRUE(map.isMyLocationEnabled());
    EXPECT_EQ(map.marker().title, QStringLiteral("Station"));
    EXPECT_EQ(map.marker().snippet, QStringLiteral("Main St"));
    // The centre is taken from a QRectF, which gives (187.5, 313.5) for the 375 x 627 view.
    // QRect::center() rounds to whole points and would be off by half a point each way, far more
    // than the tolerance.
    const QPointF centre = map.pointOf(35.68, 139.76) - QRectF(map.rect()).center();
    EXPECT_LT(centre.manhattanLength(), 1e-6);

    // Going back takes the pop-up away, but not within click() for certain, so a QPointer is
    // waited on. It is copied first so that the page need not be touched after the click.
    const QPointer<PopUpView> popup = page->popview;
    back->click();
    EXPECT_FALSE(globe()->isMapOpened);
    EXPECT_FALSE(globe()->isShowPopup);
    EXPECT_TRUE(waitUntil([&] { return popup.isNull(); }));
}

TEST_F(MapPages, MarkerTextsAreEmptyWithoutAddressEntries) {
    auto* page = new TarvoMap();
    page->refreshCenter({1, 2}, {});
    EXPECT_TRUE(page->packageMapView->marker().title.isEmpty());
    EXPECT_TRUE(page->packageMapView->marker().snippet.isEmpty());
    delete page->popview;
}

// A tile of the scheme, named by the path the template below gives it.
struct Tile {
    int zoom;
    int x;
    int y;
};

QString pathOf(const Tile& tile) {
    return QStringLiteral("/%1/%2/%3.png").arg(tile.zoom).arg(tile.x).arg(tile.y);
}

// Each tile is one colour of its own.
QColor colourOf(const Tile& tile) {
    // Tile 14552, 6451 of zoom 14 becomes (216, 51, 140). The remainders keep red and green within
    // 0 to 255, and tiles less than 256 columns and rows apart never share a colour.
    return QColor(tile.x % 256, tile.y % 256, tile.zoom * 10);
}

QByteArray png(const QImage& picture) {
    QByteArray bytes;
    QBuffer buffer(&bytes);
    picture.save(&buffer, "PNG");
    return bytes;
}

QByteArray png(const QColor& colour) {
    QImage picture(256, 256, QImage::Format_RGB32);
    picture.fill(colour);
    return png(picture);
}

// One grey level, which keeps a picture of 5600 x 5600 points a few kilobytes of PNG.
QByteArray greyPng(QSize size) {
    QImage picture(size, QImage::Format_Grayscale8);
    picture.fill(QColor(0x60, 0x60, 0x60));
    return png(picture);
}

QSet<QString> pathsOf(int zoom, int firstX, int lastX, int firstY, int lastY) {
    QSet<QString> paths;
    for (int x = firstX; x <= lastX; ++x)
        for (int y = firstY; y <= lastY; ++y)
            paths.insert(pathOf({zoom, x, y}));
    return paths;
}

// The map page over a tile server of coloured tiles, with a cache folder of the test's own.
class TileMaps : public ControlsTest {
protected:
    void SetUp() override {
        ControlsTest::SetUp();
        // Qt looks this variable up when it is asked for the cache location, so it must be set
        // before a page is opened. Each test has its own folder, and no tile of one test can
        // answer for another.
        qputenv("XDG_CACHE_HOME", cache.path().toUtf8());
        window.show();
    }
    void TearDown() override {
        qunsetenv("XDG_CACHE_HOME");
        ControlsTest::TearDown();
    }

    // Answers every tile path with its colour, but those the test takes over.
    static LoopbackHttpServer::Reply colouredTile(const QString& target) {
        static const QRegularExpression tilePath(QStringLiteral("^/(\\d+)/(\\d+)/(\\d+)\\.png$"));
        // The query, which carries the key, is cut off first because the pattern is anchored at
        // both ends.
        const QRegularExpressionMatch match = tilePath.match(target.section(QLatin1Char('?'), 0, 0));
        if (!match.hasMatch())
            return {404, "text/plain", "no such tile"};
        return {
            200, "image/png",
            png(colourOf({match.captured(1).toInt(), match.captured(2).toInt(), match.captured(3).toInt()}))};
    }

    // The key fills {key} of the template, so a request ends in ?k=KEY and tests can look for it
    // in the requests and in the log.
    void useTileServer(const QString& attribution = {}) {
        MapServers::use({QStringLiteral("KEY"),
                         server.base() + QStringLiteral("/{z}/{x}/{y}.png?k={key}"),
                         attribution,
                         {}});
    }

    // Returns the map alone; the page is its parentWidget(), through which tests reach the back
    // button and the pop-up.
    MapPanelView& open(TarvoMap::Coordinate at = tokyo) {
        auto* page = new TarvoMap();
        page->popview->show();
        page->refreshCenter(at, {{QStringLiteral("Name"), QStringLiteral("Station")}});
        return *page->packageMapView;
    }

    // A short drag, which keeps the tiles of the view in it.
    static void pan(MapPanelView& map) {
        QTest::mousePress(&map, Qt::LeftButton, {}, QPoint(300, 300));
        QTest::mouseMove(&map, QPoint(290, 300));
        QTest::mouseRelease(&map, Qt::LeftButton, {}, QPoint(290, 300));
    }

    static QColor pixel(MapPanelView& map, QPoint at) { return map.grab().toImage().pixelColor(at); }

    static bool shows(MapPanelView& map, QPoint at, const QColor& colour) {
        return waitUntil([&] { return pixel(map, at) == colour; });
    }

    // Takes the requests from index from onwards, so a test can leave out those of an earlier
    // step. A set hides repeated requests; tests that care about these also check the size of
    // asked().
    QSet<QString> askedPaths(qsizetype from = 0) const {
        QSet<QString> paths;
        for (const QString& target : server.asked().mid(from))
            paths.insert(target.section(QLatin1Char('?'), 0, 0));
        return paths;
    }

    QTemporaryDir cache;
    // The server's lambda calls this at each request, so a test can assign another function while
    // the server runs. It is declared before the server and therefore outlives it.
    std::function<LoopbackHttpServer::Reply(const QString&)> answer = colouredTile;
    LoopbackHttpServer server{[this](const QString& target) { return answer(target); }};
};

// On the phone's 375 x 627 map view the camera at 35.68:139.76 stands at tile 14552.63, 6451.73 of
// zoom 14: the view shows columns 14551 to 14553 and rows 6450 to 6452, tile 14552, 6451 from
// (26, 128); the ring adds one column and row on each side.
TEST_F(TileMaps, TheTilesInViewAndTheirRingArePaintedWhereTheSchemePutsThemAndKeptForTheNextOpening) {
    useTileServer(QStringLiteral("Tiles: test"));
    const struct {
        Tile tile;
        QPoint at;
    } places[] = {
        {{14, 14552, 6451}, {40, 140}}, {{14, 14553, 6450}, {330, 60}}, {{14, 14551, 6452}, {10, 500}}};
    for (const char* opening : {"first", "second"}) {
        MapPanelView& map = open();
        // tileArrived also counts tiles that come from the cache: the second opening reaches 25
        // again, while the server's count stays at the 25 requests of the first. Connecting after
        // open() is early enough, since no tile arrives before the event loop runs.
        int arrived = 0;
        QObject::connect(map.findChild<TileFetcher*>(), &TileFetcher::tileArrived, [&] { ++arrived; });
        ASSERT_TRUE(waitUntil([&] { return arrived == 25; })) << opening;
        for (const auto& place : places)
            EXPECT_TRUE(shows(map, place.at, colourOf(place.tile)))
                << opening << place.at.x() << "," << place.at.y();
        // The attribution's light box in the lower right corner.
        EXPECT_GT(qGray(pixel(map, QPoint(map.width() - 2, map.height() - 2)).rgb()), 200) << opening;
        EXPECT_EQ(askedPaths(), pathsOf(14, 14550, 14554, 6449, 6453)) << opening;
        EXPECT_EQ(server.asked().size(), 25) << opening;
    }
    EXPECT_TRUE(server.asked().contains(QStringLiteral("/14/14552/6451.png?k=KEY")));
    ASSERT_EQ(server.userAgents().size(), 25);
    for (const QByteArray& agent : server.userAgents())
        EXPECT_EQ(agent, "Tarvo/" TARVO_VERSION);
}

TEST_F(TileMaps, APanAndAZoomAskForTheirNewTiles) {
    useTileServer();
    MapPanelView& map = open();
    ASSERT_TRUE(waitUntil([&] { return server.asked().size() == 25; }));
    ASSERT_TRUE(shows(map, {40, 140}, colourOf({14, 14552, 6451})));

    QTest::mousePress(&map, Qt::LeftButton, {}, QPoint(300, 300));
    QTest::mouseMove(&map, QPoint(200, 300));
    // From 300 to 44 is 256 points, exactly one tile, so the point that showed column 14552 now
    // shows 14553. The ring gains column 14555 with its five rows, which takes 25 requests to 30.
    QTest::mouseMove(&map, QPoint(44, 300));
    QTest::mouseRelease(&map, Qt::LeftButton, {}, QPoint(44, 300));
    EXPECT_TRUE(shows(map, {40, 140}, colourOf({14, 14553, 6451})));
    ASSERT_TRUE(waitUntil([&] { return server.asked().size() == 30; }));
    EXPECT_EQ(askedPaths(25), pathsOf(14, 14555, 14555, 6449, 6453));

    // Zooming at the view's centre keeps the camera in place, now at tile 29107.27, 12903.46 of
    // zoom 15. The view spans 375 / 256 = 1.46 columns, 29106 to 29107, and 2.45 rows, 12902 to
    // 12904. With the ring that is 4 x 5 = 20 tiles, hence 50 requests.
    QWheelEvent notchUp(QPointF(187.5, 313.5), map.mapToGlobal(QPointF(187.5, 313.5)), {}, QPoint(0, 120),
                        Qt::NoButton, {}, Qt::NoScrollPhase, false);
    QCoreApplication::sendEvent(&map, &notchUp);
    EXPECT_EQ(map.zoom(), 15);
    ASSERT_TRUE(waitUntil([&] { return server.asked().size() == 50; }));
    EXPECT_EQ(askedPaths(30), pathsOf(15, 29105, 29108, 12901, 12905));
}

TEST_F(TileMaps, TheWheelAndAPinchZoomWithinTheSchemesLevels) {
    // One notch of a wheel is an angle of 120. Smaller steps add up: 60 alone leaves the level as
    // it is, and a second 60 completes the notch.
    const auto wheel = [](MapPanelView& map, int angle) {
        QWheelEvent event(QPointF(10, 10), map.mapToGlobal(QPointF(10, 10)), {}, QPoint(0, angle),
                          Qt::NoButton, {}, Qt::NoScrollPhase, false);
        QCoreApplication::sendEvent(&map, &event);
    };
    // The value of a zoom gesture is the change in scale, so the factor is 1 + value: 1.0 doubles
    // and goes one level in, -0.75 leaves a quarter and goes two levels out.
    const auto pinch = [](MapPanelView& map, qreal value) {
        for (const auto type : {Qt::BeginNativeGesture, Qt::ZoomNativeGesture, Qt::EndNativeGesture}) {
            QNativeGestureEvent event(type, QPointingDevice::primaryPointingDevice(), 2, QPointF(10, 10),
                                      QPointF(10, 10), map.mapToGlobal(QPointF(10, 10)),
                                      type == Qt::ZoomNativeGesture ? value : 0, {});
            QCoreApplication::sendEvent(&map, &event);
        }
    };
    const struct {
        const char* name;
        int from;
        std::function<void(MapPanelView&)> act;
        int to;
    } cases[] = {
        {"a notch in", 14, [&](MapPanelView& m) { wheel(m, 120); }, 15},
        {"a notch out", 14, [&](MapPanelView& m) { wheel(m, -120); }, 13},
        {"half a notch", 14, [&](MapPanelView& m) { wheel(m, 60); }, 14},
        {"two halves", 14,
         [&](MapPanelView& m) {
             wheel(m, 60);
             wheel(m, 60);
         },
         15},
        {"in at the deepest level", 19, [&](MapPanelView& m) { wheel(m, 120); }, 19},
        {"out at the world", 0, [&](MapPanelView& m) { wheel(m, -120); }, 0},
        {"fingers spread to twice", 14, [&](MapPanelView& m) { pinch(m, 1.0); }, 15},
        {"fingers closed to a quarter", 14, [&](MapPanelView& m) { pinch(m, -0.75); }, 12},
    };
    for (const auto& c : cases) {
        auto* page = new TarvoMap();
        page->refreshCenter(tokyo, {});
        MapPanelView& map = *page->packageMapView;
        // A single event carries all the levels to the start of the case: from 14 to 19 it is 5 *
        // 120 = 600, and to 0 it is -1680.
        wheel(map, (c.from - map.zoom()) * 120);
        ASSERT_EQ(map.zoom(), c.from) << c.name;
        // The place under the wheel or the fingers stays under them.
        const QPointF anchor(10, 10);
        const QPointF before = map.pointOf(35.68, 139.76) - anchor;
        c.act(map);
        EXPECT_EQ(map.zoom(), c.to) << c.name;
        const QPointF after = map.pointOf(35.68, 139.76) - anchor;
        // Each level doubles the distances from the anchor. Two levels out make the factor 2^-2 =
        // 0.25; at the deepest level and at the world the factor is 1, so a notch that can't zoom
        // must not shift the map either.
        EXPECT_LT((after - before * std::ldexp(1.0, c.to - c.from)).manhattanLength(), 1e-3) << c.name;
        delete page->popview;
    }
}

// Each case fails the first time and every time it is asked again: at a pan, at a zoom away and back,
// and at the next opening, whose cache must not stand for the server.
TEST_F(TileMaps, AFailedOrBadTileLeavesThePanelIsLoggedAndIsAskedAgainAtTheNextPanZoomOrOpening) {
    const Tile failing{14, 14552, 6451};
    const struct {
        const char* name;
        // The body that is too large begins with a whole PNG, so a decoder alone would accept it
        // and the byte count has to refuse it. The sizes 513 and 512 stand on both sides of the
        // picture limit, each dimension tried by itself.
        LoopbackHttpServer::Reply reply;
        const char* logged; // null: the tile shows
    } cases[] = {
        {"not found", {404, "text/plain", "gone"}, "map tile failed"},
        {"server error", {500, "text/plain", "broken"}, "map tile failed"},
        {"not a picture", {200, "image/png", "<html>not a tile</html>"}, "not a picture"},
        {"too large", {200, "image/png", png(Qt::red) + QByteArray(2 * 1024 * 1024, 'x')}, "more than"},
        {"a picture 5600 points square", {200, "image/png", greyPng({5600, 5600})}, "larger than 512 x 512"},
        {"a picture 513 points wide", {200, "image/png", greyPng({513, 256})}, "larger than 512 x 512"},
        {"a picture 513 points high", {200, "image/png", greyPng({256, 513})}, "larger than 512 x 512"},
        {"a picture 512 points square", {200, "image/png", greyPng({512, 512})}, nullptr},
    };
    // A zoom asks for the new level's tiles first, a few connections at a time.
    const int answered = 10000;
    for (const auto& c : cases) {
        const LogCapture log("tarvo.platform");
        answer = [&](const QString& target) {
            return target.startsWith(pathOf(failing)) ? c.reply : colouredTile(target);
        };
        // The server keeps its list through all the cases, so each one counts its requests from
        // here.
        const qsizetype before = server.asked().size();
        const auto asked = [&] { return server.asked().mid(before).filter(pathOf(failing)).size(); };
        useTileServer();
        MapPanelView* const map = &open();
        ASSERT_TRUE(shows(*map, {330, 60}, colourOf({14, 14553, 6450}))) << c.name;
        // The good picture has to stay the last row: a tile that arrives is kept for the next
        // opening, and a later row would then be served from the cache instead of its own reply.
        if (!c.logged) {
            EXPECT_TRUE(shows(*map, {48, 144}, QColor(0x60, 0x60, 0x60))) << c.name;
            EXPECT_EQ(log.count(QStringLiteral("map tile")), 0) << c.name;
            continue;
        }
        const QString logged = QString::fromLatin1(c.logged);
        ASSERT_TRUE(waitUntil([&] { return log.count(logged) == 1; }, answered)) << c.name;
        // Off the panel's lines, which fall every 32 points.
        EXPECT_EQ(pixel(*map, {48, 144}), panel) << c.name;
        // Together with the wait above, this shows that the failure gave one line and that no
        // other tile was reported.
        EXPECT_EQ(log.count(QStringLiteral("map tile")), 1) << c.name;
        EXPECT_EQ(log.count(QStringLiteral("14/14552/6451")), 1) << c.name;
        // The tile's address holds the operator's map key, which stays out of the log.
        EXPECT_EQ(log.count(QStringLiteral("KEY")), 0) << c.name;
        EXPECT_EQ(asked(), 1) << c.name;

        pan(*map);
        EXPECT_TRUE(waitUntil([&] { return asked() == 2 && log.count(logged) == 2; }, answered))
            << c.name << ": the pan";

        // One notch in and one out, both at the view's centre, bring the camera back to the same
        // place at zoom 14. Only the return needs the failing tile, so the count rises by one.
        for (const int angle : {120, -120}) {
            QWheelEvent notch(QPointF(187.5, 313.5), map->mapToGlobal(QPointF(187.5, 313.5)), {},
                              QPoint(0, angle), Qt::NoButton, {}, Qt::NoScrollPhase, false);
            QCoreApplication::sendEvent(map, &notch);
        }
        ASSERT_EQ(map->zoom(), 14) << c.name;
        EXPECT_TRUE(waitUntil([&] { return asked() == 3 && log.count(logged) == 3; }, answered))
            << c.name << ": the zoom";

        MapPanelView& reopened = open();
        EXPECT_TRUE(waitUntil([&] { return asked() == 4 && log.count(logged) == 4; }, answered))
            << c.name << ": the opening";
        EXPECT_EQ(pixel(reopened, {48, 144}), panel) << c.name;
        // A map left open could ask for the failing tile again and spoil the next case's counts.
        // The map's parent is its page, which leads to the pop-up.
        for (MapPanelView* shown : {map, &reopened})
            delete static_cast<TarvoMap*>(shown->parentWidget())->popview;
    }
}

// A server that takes the connection and never answers holds it no longer than a browser would.
TEST_F(TileMaps, ATileThatIsNeverAnsweredTimesOutAndIsAskedAgainAtTheNextPan) {
    const Tile stalled{14, 14552, 6451};
    answer = [&](const QString& target) {
        return target.startsWith(pathOf(stalled)) ? LoopbackHttpServer::Reply::none() : colouredTile(target);
    };
    const LogCapture log("tarvo.platform");
    const int answered = 10000;
    useTileServer();
    MapPanelView& map = open();
    ASSERT_TRUE(shows(map, {330, 60}, colourOf({14, 14553, 6450})));
    // The wait goes beyond the fetcher's own limit by ten seconds. Once the request has timed out
    // there is still just the one: the fetcher does not repeat it by itself, and the pan brings
    // the second.
    ASSERT_TRUE(
        waitUntil([&] { return log.count(QStringLiteral("map tile failed: \"14/14552/6451\"")) == 1; },
                  TileFetcher::timeoutMs + 10000));
    EXPECT_EQ(server.asked().filter(pathOf(stalled)).size(), 1);
    pan(map);
    EXPECT_TRUE(waitUntil([&] { return server.asked().filter(pathOf(stalled)).size() == 2; }, answered));
}

// Its pictures show where the terminal has been; a folder an earlier version left open is closed.
TEST_F(TileMaps, TheTileCacheFolderIsReadableByItsOwnerOnly) {
    const QString folder = QStandardPaths::writableLocation(QStandardPaths::CacheLocation) + "/map-tiles";
    const QFileDevice::Permissions others = QFileDevice::ReadGroup | QFileDevice::WriteGroup |
                                            QFileDevice::ExeGroup | QFileDevice::ReadOther |
                                            QFileDevice::WriteOther | QFileDevice::ExeOther;
    // The first round lets the fetcher create the folder, the second gives it one that exists with
    // every group and other bit set. The bits are added after mkpath(), because the process's
    // umask may take them out of a new folder.
    for (const bool leftOpen : {false, true}) {
        QDir(cache.path()).removeRecursively();
        if (leftOpen) {
            ASSERT_TRUE(QDir().mkpath(folder));
            ASSERT_TRUE(QFile::setPermissions(folder, QFile::permissions(folder) | others));
        }
        useTileServer();
        MapPanelView& map = open();
        ASSERT_TRUE(shows(map, {40, 140}, colourOf({14, 14552, 6451}))) << leftOpen;
        ASSERT_TRUE(QFileInfo(folder).isDir()) << leftOpen;
        EXPECT_EQ(QFile::permissions(folder) & others, QFileDevice::Permissions()) << leftOpen;
        EXPECT_TRUE(QFile::permissions(folder).testFlags(QFileDevice::ReadOwner | QFileDevice::WriteOwner |
                                                         QFileDevice::ExeOwner))
            << leftOpen;
    }
}

TEST_F(TileMaps, WithNoTileServerReachedTheMapStaysAPanelThatGoesBack) {
    const ClosedPort refusing;
    const LogCapture log("tarvo.platform");
    // Each case waits for its server to be asked, or for every tile of the view and ring to fail.
    const struct {
        const char* name;
        QString tiles;
        // The silent server is asked only 6 times, as Qt opens no more than six connections to a
        // host at once and none of them gets free. Refused connections end at once, so all 5 x 5 =
        // 25 tiles get to fail.
        std::function<bool()> reached;
    } cases[] = {
        {"a server that never answers", server.base() + QStringLiteral("/{z}/{x}/{y}.png"),
         [&] { return server.asked().size() >= 6; }},
        {"a refused connection", QStringLiteral("http://127.0.0.1:%1/{z}/{x}/{y}.png").arg(refusing.port()),
         [&] { return log.count(QStringLiteral("map tile failed")) >= 25; }},
    };
    answer = [](const QString&) { return LoopbackHttpServer::Reply::none(); };
    for (const auto& c : cases) {
        MapServers::use({{}, c.tiles, {}, {}});
        globe()->isMapOpened = true;
        MapPanelView& map = open();
        ASSERT_TRUE(waitUntil(c.reached)) << c.name;
        EXPECT_EQ(pixel(map, {48, 144}), panel) << c.name;
        QTest::mouseClick(map.parentWidget()->findChild<QPushButton*>(), Qt::LeftButton);
        EXPECT_FALSE(globe()->isMapOpened) << c.name;
    }
}

// Without a usable template the panel carries a notice in its lower left corner.
TEST_F(TileMaps, AStartUpTemplateWithoutItsPlaceholdersIsLoggedOnceAndGivesNoTiles) {
    const struct {
        const char* tiles;
        const char* kept;
        int warnings;
    } cases[] = {
        {"http://tiles.invalid/{z}/{x}/{y}.png", "http://tiles.invalid/{z}/{x}/{y}.png", 0},
        {"http://tiles.invalid/{z}/{x}.png", "", 1},
        {"http://tiles.invalid/tile.png", "", 1},
        {"", "", 0},
    };
    // A template that lacks even one of {z}, {x} and {y} is replaced by an empty one with a
    // warning, while the geocoder's address is kept. An empty template is a valid choice and gives
    // no warning.
    for (const auto& c : cases) {
        const LogCapture log("tarvo.controls");
        MapPackage::provideServers(QString::fromLatin1(c.tiles), QStringLiteral("(c) tiles"),
                                   QStringLiteral("http://names.invalid/?lat={lat}&lon={lon}"));
        EXPECT_EQ(MapServers::current().tileTemplate, QString::fromLatin1(c.kept)) << c.tiles;
        EXPECT_EQ(MapServers::current().geocoderTemplate, "http://names.invalid/?lat={lat}&lon={lon}");
        EXPECT_EQ(log.warnings(QStringLiteral("map tile address")), c.warnings) << c.tiles;
    }
    MapPanelView& map = open();
    // The last row left the template empty, so this map has the notice. Its light box must be
    // brighter than the panel, whose grey level is 227.
    EXPECT_GT(qGray(pixel(map, QPoint(3, map.height() - 3)).rgb()), qGray(panel.rgb())) << "the notice";
}

// The page as a screen shows it, saved among the build's artifacts; CTest's xcb entries paint it as
// a display does. The terminal's latest position shows as a blue dot a little north-east of the
// marker.
TEST_F(TileMaps, ThePageShowsItsTilesOnAScreenOfEitherSize) {
    useTileServer(QStringLiteral("Tiles: test"));
    globe()->gpsLat = QStringLiteral("035.6820000000000");
    globe()->gpsLng = QStringLiteral("139.7630000000000");
    // Tile 14552, 6451 stands at (478, 194) of the 1280 x 760 view and at (26, 128) of the 375 x 627
    // one; the view begins 40 points down the page.
    const struct {
        ScreenSize screen;
        // The 1280 x 760 view covers columns 14550 to 14555 and rows 6450 to 6453; the ring makes
        // that 8 x 6 = 48. The small view's 25 tiles all lie among these, so the second case can
        // take them from the cache.
        int tiles;
        QPoint at;
    } cases[] = {{{1280, 800}, 48, {500, 250}}, {{375, 667}, 25, {40, 180}}};
    for (const auto& c : cases) {
        // The screen has to be set before the page is made, since the page and its map take their
        // size from it.
        useScreen(c.screen);
        auto* page = new TarvoMap();
        page->popview->show();
        page->refreshCenter(tokyo, {{QStringLiteral("Name"), QStringLiteral("Tokyo Station")},
                                    {QStringLiteral("Street"), QStringLiteral("Marunouchi")}});
        MapPanelView& map = *page->packageMapView;
        int arrived = 0;
        QObject::connect(map.findChild<TileFetcher*>(), &TileFetcher::tileArrived, [&] { ++arrived; });
        ASSERT_TRUE(waitUntil([&] { return arrived == c.tiles; })) << c.screen.width;
        const QImage shot = page->grab().toImage();
        const QString name = QStringLiteral("map-page-%1x%2.png").arg(c.screen.width).arg(c.screen.height);
        const QString folder = QCoreApplication::applicationDirPath() + QStringLiteral("/../artifacts");
        QDir().mkpath(folder);
        EXPECT_TRUE(shot.save(folder + QLatin1Char('/') + name)) << c.screen.width;
        EXPECT_EQ(shot.pixelColor(c.at), colourOf({14, 14552, 6451})) << c.screen.width;
        // pointOf() counts from the map's corner and the picture from the page's, so the map's
        // position is added. The dot lies about 35 points east and 29 north of the centre, clear
        // of the marker's own point.
        const QPoint dot = map.pointOf(35.682, 139.763).toPoint() + map.pos();
        EXPECT_EQ(shot.pixelColor(dot), QColor(0x1e, 0x88, 0xe5)) << c.screen.width;
        delete page->popview;
    }
}

} // namespace
