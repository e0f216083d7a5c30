/*
 * Checks that decoding a page stream only reports what the page means for the terminal, and that a
 * separate step puts it into effect. The tests build the bytes of a page, decode them with a
 * layout for the same version and compare the returned flags, which keep the order of the stream.
 * The first tests stop there and look for side effects or wrong entities; the last two pass the
 * flags to PageStreamGlobe::apply and check Globe, the client's error code and the notifications.
 * The suite runs once for each of three stream versions.
 */
#include "PageStreamBuilder.h"

#include "core/Globe.h"
#include "core/NotificationCenter.h"
#include "pagelink/MessageEntity.h"
#include "pagelink/PageStreamDecoder.h"
#include "pagelink/PageStreamGlobe.h"
#include "pagelink/TCPSocketClient.h"

#include <QTimer>

#include <gtest/gtest.h>

#include <functional>

namespace {

using Kind = CarriedFlag::Kind;

// "接続数ｵｰﾊﾞｰ" in the server's Japanese code page: the fixed text with the message code 0009.
const QByteArray connectionLimit = QByteArray::fromHex("90DA91B19094B5B0CADEB0");

// Builds a layout whose first text lookup answers with the key it was asked for, so a test can see
// from a title which key was used. The second lookup finds nothing.
PageLayout layoutOf(int version) {
    PageLayout layout;
    layout.version = version;
    layout.messageTexts = {[](const QString& key) { return QStringLiteral("text of ") + key; },
                           [](const QString&) { return QString(); }};
    return layout;
}

// Starts a page with the header that the tests share; its cache name "menu" is what they look for
// in xmlCache.
PageStreamBuilder pageOf(int version) {
    PageStreamBuilder builder(version);
    XMLEntity header;
    header.cache = QStringLiteral("menu");
    header.bitmap = 1;
    // The call yields a reference to the local builder, so without the move the return would copy
    // it.
    return std::move(builder.header(header));
}

ButtonEntity button(int type) {
    ButtonEntity e;
    e.type = type;
    return e;
}

SettingEntity setting(const QString& name, const QString& value) {
    SettingEntity e;
    e.name = name;
    e.value = value;
    return e;
}

// The odd spelling of the name has to stay, as the decoder recognises the interval by it. A
// setting with another name and the value 0 carries no flag.
SettingEntity gpsInterval(const QString& value) {
    return setting(QStringLiteral("GPS_IntreTime"), value);
}

// Keeps only kind and order, for tests that do not care about the entity or the code.
QList<Kind> kindsOf(const CarriedFlags& carried) {
    QList<Kind> kinds;
    for (const CarriedFlag& flag : carried.inOrder)
        kinds.append(flag.kind);
    return kinds;
}

class CarriedFlagsTest : public ::testing::TestWithParam<int> {
protected:
    void SetUp() override {
        globe->hasSelect = false;
        globe->hasMessage = false;
        globe->isAutoSendNextBatch = false;
        globe->isExistFunc34Button = false;
        // A marker value: if decoding wrote the cache name, the text would no longer be "before".
        // The error code below is marked in the same way.
        globe->currentXmlCache = QStringLiteral("before");
        globe->isSendGPS = false;
        globe->isSendingGPSException = false;
        globe->gpsFileThread.reset();
        globe->gpsSendTimer.reset();
        globe->gpsUpdateTimer.reset();
        client->errorCode = QStringLiteral("before");
        // Counts the notification that an applied message posts; decoding alone must leave the
        // count at zero.
        NotificationCenter::defaultCenter().addObserver(this, QStringLiteral("enable_ui"),
                                                        [this](const Notification&) { ++posted; });
    }
    void TearDown() override {
        NotificationCenter::defaultCenter().removeObserver(this);
        // Tests point these at their own timers, so they are emptied again after each one.
        globe->gpsSendTimer.reset();
        globe->gpsUpdateTimer.reset();
    }

    Globe* globe = Globe::getInstall();
    TCPSocketClient* client = TCPSocketClient::getInstall();
    int posted = 0;
};

INSTANTIATE_TEST_SUITE_P(Versions, CarriedFlagsTest, ::testing::Values(0, 17, 20));

// Decoding leaves the terminal as it was: what the page means for it comes back as flags, in
// stream order.
TEST_P(CarriedFlagsTest, DecodingReturnsWhatThePageCarriesAndChangesNothing) {
    const int version = GetParam();
    struct Case {
        const char* name;
        std::function<void(PageStreamBuilder&)> stream;
        QList<Kind> kinds;
        int entities; // besides the header
    };
    SelectEntity select;
    select.numberLow = 1;
    OptionEntity option;
    option.key = QStringLiteral("k");
    // The expected kinds follow a few rules. A message gives MessageBegins when it starts and
    // Message once it is complete, so one that breaks off leaves only the first flag and adds no
    // entity. Buttons of types 34 and 17 give a flag and type 2 none. The interval is compared as
    // a number, since " 0" with a leading space counts as zero. An option counts as an entity next
    // to its select.
    const Case cases[] = {
        {"plain page", [](PageStreamBuilder& b) { b.add(TextEntity()); }, {}, 1},
        {"select with its option",
         [&](PageStreamBuilder& b) { b.add(select).add(option); },
         {Kind::Select},
         2},
        {"buttons of types 2, 17 and 34",
         [](PageStreamBuilder& b) { b.add(button(2)).add(button(34)).add(button(17)); },
         {Kind::Func34Button, Kind::AutoSendNextBatch},
         3},
        {"GPS interval 0",
         [](PageStreamBuilder& b) { b.add(gpsInterval(QStringLiteral(" 0"))); },
         {Kind::GpsIntervalOff},
         1},
        {"GPS interval 5", [](PageStreamBuilder& b) { b.add(gpsInterval(QStringLiteral("5"))); }, {}, 1},
        {"another setting 0",
         [](PageStreamBuilder& b) { b.add(setting(QStringLiteral("GPS_UpTime"), QStringLiteral("0"))); },
         {},
         1},
        {"message, then GPS interval 0",
         [](PageStreamBuilder& b) { b.message("stopped").add(gpsInterval(QStringLiteral("0"))); },
         {Kind::MessageBegins, Kind::Message, Kind::GpsIntervalOff},
         2},
        {"GPS interval 0, then message",
         [](PageStreamBuilder& b) { b.add(gpsInterval(QStringLiteral("0"))).message("stopped"); },
         {Kind::GpsIntervalOff, Kind::MessageBegins, Kind::Message},
         2},
        {"two messages",
         [](PageStreamBuilder& b) { b.message("one").message("two"); },
         {Kind::MessageBegins, Kind::Message, Kind::MessageBegins, Kind::Message},
         2},
        {"message that breaks off",
         [](PageStreamBuilder& b) { b.add(TextEntity()).byte(9).bytes("no line end"); },
         {Kind::MessageBegins},
         1},
        {"button that breaks off", [](PageStreamBuilder& b) { b.byte(2).byte(0); }, {}, 0},
    };
    for (const Case& c : cases) {
        // A fresh builder and decoder per case, so nothing carries over from the one before.
        PageStreamBuilder builder = pageOf(version);
        c.stream(builder);
        PageStreamDecoder decoder;
        const DecodedPage decoded = decoder.decodePage(builder.data(), layoutOf(version));
        // The 1 is the header, which is an entity of the page as well.
        EXPECT_EQ(decoded.page.size(), 1 + c.entities) << c.name;
        EXPECT_EQ(kindsOf(decoded.carried), c.kinds) << c.name;
        EXPECT_EQ(decoded.carried.xmlCache, QStringLiteral("menu")) << c.name;
        EXPECT_FALSE(decoded.overLimits) << c.name;
    }
    // Checked once after all the cases: had any of them written through to the terminal, it would
    // show here.
    EXPECT_EQ(globe->currentXmlCache.get(), QStringLiteral("before"));
    EXPECT_FALSE(globe->hasSelect || globe->hasMessage || globe->isAutoSendNextBatch ||
                 globe->isExistFunc34Button);
    EXPECT_EQ(client->errorCode, QStringLiteral("before"));
    EXPECT_EQ(posted, 0);
}

TEST_P(CarriedFlagsTest, AMessageCarriesItsEntityTextsAndCode) {
    const int version = GetParam();
    PageStreamBuilder builder = pageOf(version);
    // One text the decoder knows and one it does not. The known one is replaced by the layout's
    // text and gets the code 0009 as its value; the other keeps its own words and carries an empty
    // code.
    builder.message(connectionLimit).message("Out of paper");
    const DecodedPage decoded = PageStreamDecoder().decodePage(builder.data(), layoutOf(version));
    ASSERT_EQ(decoded.page.size(), 3);
    // Index 0 is the header, so the messages are at 1 and 2.
    const auto limit = std::dynamic_pointer_cast<MessageEntity>(decoded.page[1]);
    const auto paper = std::dynamic_pointer_cast<MessageEntity>(decoded.page[2]);
    ASSERT_TRUE(limit && paper);
    EXPECT_EQ(limit->title, QStringLiteral("text of connection_limit_page"));
    EXPECT_EQ(limit->value, QStringLiteral("0009"));
    EXPECT_EQ(paper->title, QStringLiteral("Out of paper"));
    // The list is built with the pointers taken from the page: a flag refers to the page's own
    // entity and not to a copy.
    const QList<CarriedFlag> expected = {{Kind::MessageBegins, nullptr, {}},
                                         {Kind::Message, limit, QStringLiteral("0009")},
                                         {Kind::MessageBegins, nullptr, {}},
                                         {Kind::Message, paper, {}}};
    EXPECT_EQ(decoded.carried.inOrder, expected);
}

TEST_P(CarriedFlagsTest, TheLayoutsKindBytesChooseTheEntities) {
    const int version = GetParam();
    PageStreamBuilder builder = pageOf(version);
    builder.add(button(17)).add(TextEntity());
    PageLayout layout = layoutOf(version);
    // The text entity is still written with kind 1, which no longer stands for anything here. The
    // page then holds the header and the button, and the button's flag is still reported.
    layout.kinds.text = 0;
    const DecodedPage decoded = PageStreamDecoder().decodePage(builder.data(), layout);
    EXPECT_EQ(decoded.page.size(), 2) << "kind 1 names no entity in this layout";
    EXPECT_EQ(kindsOf(decoded.carried), QList<Kind>{Kind::AutoSendNextBatch});
}

TEST_P(CarriedFlagsTest, AHeaderThatBreaksOffCarriesNothing) {
    const int version = GetParam();
    // Cutting four bytes leaves the header incomplete. Not even a header entity is made, and
    // xmlCache stays unset, which differs from an empty name.
    const QByteArray stream = pageOf(version).data().chopped(4);
    const DecodedPage decoded = PageStreamDecoder().decodePage(stream, layoutOf(version));
    EXPECT_TRUE(decoded.page.isEmpty());
    EXPECT_FALSE(decoded.carried.xmlCache);
    EXPECT_TRUE(decoded.carried.inOrder.isEmpty());
}

// A message ends the GPS report, so a GPS interval of 0 after it no longer stops the updates; one
// before it still does.
TEST_P(CarriedFlagsTest, FlagsTakeEffectInStreamOrder) {
    const int version = GetParam();
    struct Case {
        const char* name;
        bool settingFirst;
        bool updatesRun;
    };
    // With the setting first, the GPS report is still going when the interval of 0 is applied, so
    // the update timer stops and isNeedSendGpsByUrl falls. With the message first, isSendGPS is
    // already down by then and both stay as they were.
    for (const Case& c : {Case{"message first", false, true}, Case{"setting first", true, false}}) {
        QTimer sending;
        QTimer updates;
        // Long enough never to fire during the test; only whether the timer is active matters.
        updates.start(100000);
        globe->gpsSendTimer = QPointer<QTimer>(&sending);
        globe->gpsUpdateTimer = QPointer<QTimer>(&updates);
        globe->isSendGPS = true;
        globe->isNeedSendGpsByUrl = true;
        PageStreamBuilder builder = pageOf(version);
        if (c.settingFirst)
            builder.add(gpsInterval(QStringLiteral("0"))).message("no position");
        else
            builder.message("no position").add(gpsInterval(QStringLiteral("0")));

        PageStreamDecoder decoder;
        PageStreamGlobe::apply(decoder.decodePage(builder.data(), layoutOf(version)).carried);
        EXPECT_EQ(updates.isActive(), c.updatesRun) << c.name;
        EXPECT_EQ(globe->isNeedSendGpsByUrl, c.updatesRun) << c.name;
        EXPECT_FALSE(globe->isSendGPS) << c.name;
        EXPECT_TRUE(globe->isSendingGPSException) << c.name;
        EXPECT_TRUE(globe->hasMessage) << c.name;
        EXPECT_EQ(globe->currentXmlCache.get(), QStringLiteral("menu")) << c.name;
        // Both timers are locals of this pass, so Globe must not keep them into the next.
        globe->gpsSendTimer.reset();
        globe->gpsUpdateTimer.reset();
    }
    // One message was applied in each of the two passes.
    EXPECT_EQ(posted, 2);
}

TEST_P(CarriedFlagsTest, AppliedFlagsSetThePageStateAndTheMessageCode) {
    const int version = GetParam();
    SelectEntity select;
    PageStreamBuilder builder = pageOf(version);
    builder.add(select).add(button(34)).add(button(17)).message(connectionLimit);
    std::shared_ptr<MessageEntity> reported;
    // The notification carries the entity as a shared pointer inside std::any, and the cast throws
    // if a poster ever sends another type.
    NotificationCenter::defaultCenter().addObserver(
        this, QStringLiteral("SEND_BATCH_ERROR"),
        [&](const Notification& n) { reported = std::any_cast<std::shared_ptr<MessageEntity>>(n.object); });
    // A batch is going and its own screen is not open; under these conditions the message is also
    // reported as a batch error.
    globe->isSendingBatchData = true;
    globe->isInBatchSendController = false;

    const DecodedPage decoded = PageStreamDecoder().decodePage(builder.data(), layoutOf(version));
    PageStreamGlobe::apply(decoded.carried);
    // SetUp does not reset this flag, so it is lowered here for the tests that follow.
    globe->isSendingBatchData = false;
    EXPECT_TRUE(globe->hasSelect);
    EXPECT_TRUE(globe->isExistFunc34Button);
    EXPECT_TRUE(globe->isAutoSendNextBatch);
    EXPECT_TRUE(globe->hasMessage);
    EXPECT_EQ(client->errorCode, QStringLiteral("0009"));
    EXPECT_EQ(posted, 1);
    ASSERT_EQ(decoded.page.size(), 5);
    // The page holds the header, the select, two buttons and the message, which makes the message
    // entry 4. The observer must have received that same entity.
    EXPECT_EQ(reported, decoded.page[4]);
}

} // namespace
