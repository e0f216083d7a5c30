/*
 * Follows a page's url out of the application, into another program or onto the map. press() puts
 * the url on a button and clicks it, and a recording opener keeps what would have been opened.
 * openMap takes a latitude:longitude text, asks the reverse geocoder and shows a TarvoMap once a
 * place is found. The global isMapOpened flag goes up as the look-up starts, not with the map, and
 * falls when the look-up fails or the map is closed. Opener and geocoder are global, so the
 * fixture takes its own out again after a test.
 */
#include "LogCapture.h"
#include "LoopbackHttpServer.h"
#include "PageAccessFixture.h"

#include "controls/PopUpView.h"
#include "controls/TarvoMap.h"
#include "pagerunner/OutsideApplication.h"
#include "platform/MapPanelView.h"
#include "platform/MapServers.h"
#include "platform/ReverseGeocoder.h"
#include "platform/UrlOpener.h"

#include <QApplication>

namespace {

class RecordingOpener : public UrlOpener {
public:
    // Holds a bare pointer to the fixture's list, so the opener has to be replaced before that
    // list is gone; TearDown does so.
    explicit RecordingOpener(QList<QUrl>* opened) : opened_(opened) {}
    bool open(const QUrl& url) override {
        opened_->append(url);
        return true;
    }

private:
    QList<QUrl>* opened_;
};

// Answers only when the test says so, or fails.
class HeldGeocoder : public ReverseGeocoder {
public:
    HeldGeocoder(bool finds, QList<Answer>* waiting) : finds_(finds), waiting_(waiting) {}
    // A failing look-up answers inside the call and never touches waiting_, which may then be
    // null. A finding one parks the answer, and the test calls it when it is ready.
    void reverseGeocodeLocation(double, double, QObject*, Answer answer) override {
        if (finds_)
            waiting_->append(std::move(answer));
        else
            answer(std::nullopt);
    }

private:
    bool finds_;
    QList<Answer>* waiting_;
};

class OutsideApplications : public PageAccessTest {
protected:
    void SetUp() override {
        PageAccessTest::SetUp();
        opened.clear();
        UrlOpener::setInstance(std::make_unique<RecordingOpener>(&opened));
    }
    void TearDown() override {
        UrlOpener::setInstance(nullptr);
        ReverseGeocoder::setInstance(nullptr);
        PageAccessTest::TearDown();
    }

    // Brings a fresh page each time, so button 0 is the one just made. click() runs its handlers
    // before it returns, and opened can be read right away.
    void press(const QString& url) {
        arrive({header(), button(QStringLiteral("Go"), 35, url)});
        buttonAt(0)->click();
    }

    static std::shared_ptr<ButtonEntity> at(const QString& url) {
        return button(QStringLiteral("M"), 1, url);
    }

    // findChild looks only below a top-level widget, so this finds a map held by a window or popup
    // and returns null while there is none.
    static TarvoMap* shownMap() {
        for (QWidget* top : QApplication::topLevelWidgets())
            if (auto* map = top->findChild<TarvoMap*>())
                return map;
        return nullptr;
    }

    QList<QUrl> opened;
};

TEST_F(OutsideApplications, EachKeywordOpensItsSchemeWithTheArgumentEscaped) {
    // Keywords match in upper or lower case, and the text behind them is escaped: a space becomes
    // %20. In MAPFANPLUS a comma splits the arguments, while an & inside a value becomes %26. A
    // second colon cuts the maps text, so Tokyo:Station asks for Tokyo.
    const struct {
        const char* url;
        const char* opened; // nothing opens for null
    } cases[] = {
        {"maps:Tokyo Station", "maps://?q=Tokyo%20Station"},
        {"Maps:x", "maps://?q=x"},
        {"GEO:Kyoto Tower", "geo:0,0?q=Kyoto%20Tower"},
        {"MAILTO:a.b@example.com", "mailto:a.b@example.com"},
        {"MAILTO:a@b?attach=x", "mailto:a@b"},
        {"mailto:a b&c@d", "mailto:a%20b%26c@d"},
        {"MAPFANPLUS:lat=35.1,lon=139.2", "mapfanplus:/?lat=35.1&lon=139.2"},
        {"MAPFANPLUS:name=A&B,q=x y", "mapfanplus:/?name=A%26B&q=x%20y"},
        {"BAIDUMAP:\xE5\x8C\x97\xE4\xBA\xAC", "baidumap://map/direction?destination=%E5%8C%97%E4%BA%AC"},
        {"HTTPS://example.com/a?b=1", "https://example.com/a?b=1"},
        {"maps:Tokyo:Station", "maps://?q=Tokyo"},
        {"HTTPS:no-host", nullptr},
        {"MAPS:", nullptr},
        {"MAPS", nullptr},
        {"FTP:host", nullptr},
        {"", nullptr},
    };
    for (const auto& c : cases) {
        opened.clear();
        press(QString::fromUtf8(c.url));
        if (!c.opened) {
            EXPECT_TRUE(opened.isEmpty()) << c.url;
            continue;
        }
        ASSERT_EQ(opened.size(), 1) << c.url;
        // Compared fully encoded, since the default form of toString would show %20 as a space and
        // hide a missing escape.
        EXPECT_EQ(opened.first().toString(QUrl::FullyEncoded), QString::fromLatin1(c.opened)) << c.url;
    }
}

TEST_F(OutsideApplications, TheMapOpensOnceThePlaceIsFound) {
    QList<ReverseGeocoder::Answer> waiting;
    ReverseGeocoder::setInstance(std::make_unique<HeldGeocoder>(true, &waiting));
    controller->openMap(at(QStringLiteral("35.68:139.76")));
    // Asked while the first look-up is still open, so it must be dropped: one answer waits, and
    // the map below shows 35.68, not 1.
    controller->openMap(at(QStringLiteral("1:2")));
    ASSERT_EQ(waiting.size(), 1);
    EXPECT_TRUE(globe()->isMapOpened);
    waiting.first()(ReverseGeocoder::Placemark{QStringLiteral("Tokyo"), QStringLiteral("Marunouchi")});
    TarvoMap* map = shownMap();
    ASSERT_TRUE(map);
    ASSERT_TRUE(map->packageMapView);
    EXPECT_NEAR(map->packageMapView->latitude(), 35.68, 1e-9);
    EXPECT_NEAR(map->packageMapView->longitude(), 139.76, 1e-9);
    EXPECT_EQ(map->packageMapView->marker().title, "Tokyo");
    EXPECT_EQ(map->packageMapView->marker().snippet, "Marunouchi");
    map->back();
    EXPECT_FALSE(globe()->isMapOpened);
}

TEST_F(OutsideApplications, AFailedLookUpOrABadPositionLeavesTheMapClosed) {
    ReverseGeocoder::setInstance(std::make_unique<HeldGeocoder>(false, nullptr));
    controller->openMap(at(QStringLiteral("35.68:139.76")));
    EXPECT_FALSE(globe()->isMapOpened);
    // Neither text holds both numbers. The flag must be down on return, as it must for the null
    // button that follows.
    for (const char* url : {"", "35.68"}) {
        controller->openMap(at(QString::fromLatin1(url)));
        EXPECT_FALSE(globe()->isMapOpened) << url;
    }
    controller->openMap(nullptr);
    EXPECT_FALSE(globe()->isMapOpened);
}

TEST_F(OutsideApplications, TheSystemGeocoderNamesThePlaceByItsCoordinates) {
    std::optional<ReverseGeocoder::Placemark> found;
    // This test sets no geocoder, so instance() gives the default one. The answer may come later,
    // hence the wait, and the name has five decimals: -0.25 becomes -0.25000.
    ReverseGeocoder::instance().reverseGeocodeLocation(35.5, -0.25, qApp,
                                                       [&](const auto& place) { found = place; });
    ASSERT_TRUE(waitUntil([&] { return found.has_value(); }));
    EXPECT_EQ(found->name, "35.50000, -0.25000");
    EXPECT_TRUE(found->street.isEmpty());
}

// A geocoding server on loopback answers every look-up alike. Its address holds the position and the
// operator's key, which stay out of the log: a failure is logged by what went wrong.
TEST_F(OutsideApplications, TheGeocodingServerNamesThePlaceOrTheMapStaysClosed) {
    // Valid JSON with a name, so only its size can refuse it: the padding alone is 300 * 1024 =
    // 307200 bytes, over the limit of 262144.
    const QByteArray huge = "{\"name\":\"Far\",\"pad\":\"" + QByteArray(300 * 1024, 'x') + "\"}";
    const struct {
        const char* name;
        LoopbackHttpServer::Reply reply;
        bool opens;
        const char* title;
        const char* snippet;
        const char* logged;
    } cases[] = {
        {"a place on a road",
         {200, "application/json",
          R"({"name":"Tokyo Station","address":{"road":"Marunouchi","city":"Tokyo"}})"},
         true,
         "Tokyo Station",
         "Marunouchi",
         nullptr},
        {"a place off the roads",
         {200, "application/json", R"({"name":"Hibiya Park","address":{}})"},
         true,
         "Hibiya Park",
         "",
         nullptr},
        {"a server error",
         {500, "application/json", R"({"name":"Tokyo Station"})"},
         false,
         "",
         "",
         "geocoding failed: \"HTTP status 500\""},
        {"an empty answer", {200, "application/json", "{}"}, false, "", "", "geocoding found no place"},
        {"no name",
         {200, "application/json", R"({"error":"Unable to geocode"})"},
         false,
         "",
         "",
         "geocoding found no place"},
        {"not JSON", {200, "text/html", "<html>busy</html>"}, false, "", "", "geocoding found no place"},
        {"a huge answer",
         {200, "application/json", huge},
         false,
         "",
         "",
         "geocoding failed: \"an answer of more than 262144 bytes\""},
    };
    for (const auto& c : cases) {
        const LogCapture log("tarvo.platform");
        LoopbackHttpServer server([&](const QString&) { return c.reply; });
        // Set again for each case, since each has a server of its own. The last entry is the
        // geocoding address; {lat} and {lon} are filled with seven decimals, 35.68 as 35.6800000.
        MapServers::use(
            {{},
             {},
             {},
             server.base() + QStringLiteral("/reverse?format=jsonv2&key=GEOKEY&lat={lat}&lon={lon}")});
        controller->openMap(at(QStringLiteral("35.68:139.76")));
        EXPECT_TRUE(globe()->isMapOpened) << c.name;
        ASSERT_TRUE(waitUntil([&] { return shownMap() || !globe()->isMapOpened; })) << c.name;
        EXPECT_EQ(server.asked(), QStringList{QStringLiteral(
                                      "/reverse?format=jsonv2&key=GEOKEY&lat=35.6800000&lon=139.7600000")})
            << c.name;
        // A success logs nothing about geocoding; a failure logs one line, whose reason is matched
        // next.
        EXPECT_EQ(log.count(QStringLiteral("geocoding")), c.logged ? 1 : 0) << c.name;
        if (c.logged) {
            EXPECT_EQ(log.count(QString::fromLatin1(c.logged)), 1) << c.name;
        }
        for (const char* secret : {"GEOKEY", "35.68", "139.76", "127.0.0.1"})
            EXPECT_EQ(log.count(QString::fromLatin1(secret)), 0) << c.name << ": " << secret;
        TarvoMap* map = shownMap();
        EXPECT_EQ(map != nullptr, c.opens) << c.name;
        EXPECT_EQ(globe()->isMapOpened, c.opens) << c.name;
        if (!map)
            continue;
        EXPECT_EQ(map->packageMapView->marker().title, QString::fromUtf8(c.title)) << c.name;
        EXPECT_EQ(map->packageMapView->marker().snippet, QString::fromUtf8(c.snippet)) << c.name;
        // Taken before back(), because the popup goes away later, through events. Without the wait
        // below, shownMap() could still find this map in the next case.
        const QPointer<PopUpView> popup = map->popview;
        map->back();
        ASSERT_TRUE(waitUntil([&] { return popup.isNull(); })) << c.name;
    }
}

TEST_F(OutsideApplications, AGeocodingServerThatDoesNotAnswerInTimeLeavesTheMapClosed) {
    LoopbackHttpServer server([](const QString&) { return LoopbackHttpServer::Reply::none(); });
    MapServers::use({{}, {}, {}, server.base() + QStringLiteral("/reverse?lat={lat}&lon={lon}")});
    controller->openMap(at(QStringLiteral("35.68:139.76")));
    // The request has arrived and gets no reply, so only the time limit can lower the flag; 3000
    // ms are added to it as a margin.
    ASSERT_TRUE(waitUntil([&] { return server.asked().size() == 1; }));
    EXPECT_TRUE(globe()->isMapOpened);
    EXPECT_TRUE(waitUntil([&] { return !globe()->isMapOpened; }, ReverseGeocoder::timeoutMs + 3000));
    EXPECT_EQ(shownMap(), nullptr);
}

} // namespace
