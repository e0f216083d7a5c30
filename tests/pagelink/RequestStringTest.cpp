/*
 * Pins the exact text of the requests sent to the server and its conversion to bytes. A request
 * grows in steps: the page address, the identity items, items asked for by flags in Globe, device
 * items on a first request, and the running number at the end. The tests set the flags and the
 * request number on the shared client and Globe objects and compare the whole string, so the order
 * of the items matters as much as their values. Later tests cover restarting the number, replacing
 * error codes and encoding for a code page.
 */
#include "FrameFakes.h"

#include "core/Globe.h"
#include "core/Tools.h"
#include "pagelink/RequestString.h"
#include "pagelink/TCPSocketClient.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QRegularExpression>
#include <QWidget>

#include <gtest/gtest.h>

namespace {

class RequestStringTest : public ::testing::Test {
protected:
    // Gives each test the same identity. The request number is not set here, so a test that
    // depends on it sets it first.
    void SetUp() override {
        // As the program sets it at start.
        QCoreApplication::setApplicationVersion(QStringLiteral(TARVO_VERSION));
        globe->si = QStringLiteral("SI01");
        globe->ui = QStringLiteral("U7");
        globe->gi = 3;
        globe->cp = QStringLiteral("932");
    }

    // The ia in front of SI01 is added by the request code and is not part of globe->si.
    QString identity() const { return QStringLiteral("_si=iaSI01&_ui=U7&_gi=3&_cp=932"); }
    // Built from the same helpers as the request, so the expected text fits whatever machine runs
    // the tests.
    QString device() const {
        return QStringLiteral("&_cv=") + client->getCV() + QStringLiteral("&_bm=") +
               Tools::getCurrentDeviceName() + QStringLiteral("&_bv=") + Tools::deviceVersion();
    }

    TCPSocketClient* client = TCPSocketClient::getInstall();
    Globe* globe = Globe::getInstall();
};

TEST_F(RequestStringTest, FirstRequestCarriesTheDeviceItems) {
    // Number 0 means that nothing was sent yet, and this is what brings in the device items.
    client->setRequestID(0);
    EXPECT_EQ(client->getCV(),
              QGuiApplication::applicationDisplayName() + QStringLiteral("-" TARVO_VERSION "_1"));
    // Even an empty address gets its question mark, so the items can follow it.
    EXPECT_EQ(client->setURL(QString()), QStringLiteral("?") + identity() + device());
    globe->isComitDeviceName = true;
    // The device name appears twice here: once among the device items and once more because the
    // flag asks for it.
    EXPECT_EQ(client->setURL(QStringLiteral("menu")), QStringLiteral("menu?") + identity() + device() +
                                                          QStringLiteral("&_bm=") +
                                                          Tools::getCurrentDeviceName());
}

TEST_F(RequestStringTest, LaterRequestCarriesFlaggedItemsOnly) {
    client->setRequestID(4);
    // The address already has a question mark, so the identity is joined with an ampersand.
    EXPECT_EQ(client->setURL(QStringLiteral("p.do?a=1")), QStringLiteral("p.do?a=1&") + identity());
    // The prefix is put straight before the user value: PX and U7 become PXU7.
    globe->isUIHasPrefix = true;
    globe->uiPrefixValue = QStringLiteral("PX");
    globe->isComitDeviceSystem = true;
    globe->isCommitBattery = true;
    // Flagged items follow the identity in a fixed order, battery before system version, whatever
    // the order in which the flags were set. The battery item is the state, a colon and the level
    // with two decimals.
    EXPECT_EQ(client->setURL(QStringLiteral("p")),
              QStringLiteral("p?_si=iaSI01&_ui=PXU7&_gi=3&_cp=932&_bs=") + Tools::getBatteryState() + ":" +
                  QString::asprintf("%.2f", Tools::getBattery()) + QStringLiteral("&_bv=") +
                  Tools::deviceVersion());
}

TEST_F(RequestStringTest, AbsentIdentityGivesEmptyValues) {
    client->setRequestID(4);
    globe->si.reset();
    globe->ui.reset();
    globe->cp.reset();
    // An unset value keeps its key, so the server finds the same items each time. _si still shows
    // the fixed ia, and _gi is a number that was not reset.
    EXPECT_EQ(client->setURL(QStringLiteral("p")), QStringLiteral("p?_si=ia&_ui=&_gi=3&_cp="));
}

TEST_F(RequestStringTest, GpsPositionItemsShareOneTime) {
    client->setRequestID(4);
    globe->isNeedSendGpsByUrl = true;
    globe->gpsLat = QStringLiteral("35.1");
    globe->gpsLng = QStringLiteral("139.2");
    globe->gpsSpeed = QStringLiteral("1.50");
    // The time is passed in, so the text can be foretold. Its parts are padded and run together:
    // 9:08:07 ends the stamp as 090807, and the same stamp stands before latitude and longitude.
    const QDateTime now(QDate(2026, 12, 13), QTime(9, 8, 7));
    EXPECT_EQ(RequestString::pageRequest(QStringLiteral("p"), false, now),
              QStringLiteral("p?") + identity() +
                  "&_la=20261213090807:35.1&_lo=20261213090807:139.2&_sp=1.50&_co=0.00&_ac=0.00");
}

TEST_F(RequestStringTest, FocusedInputParamIsSentWhenAsked) {
    client->setRequestID(4);
    FakeController controller;
    // The name sent as _fc comes from the controller, not from the focused widget.
    controller.inputParam = QStringLiteral("qty");
    QWidget input;
    globe->viewController = QPointer<QObject>(&controller);
    globe->currentInput = QPointer<QWidget>(&input);
    EXPECT_EQ(client->setURL(QStringLiteral("p")), QStringLiteral("p?") + identity());
    globe->isComitInputParam = true;
    EXPECT_EQ(client->setURL(QStringLiteral("p")), QStringLiteral("p?") + identity() + "&_fc=qty");
    // The flag is still set, but with no focused input the item is left out altogether instead of
    // being sent empty.
    globe->currentInput = QPointer<QWidget>();
    EXPECT_EQ(client->setURL(QStringLiteral("p")), QStringLiteral("p?") + identity());
    // The controller is a local of this test, so Globe lets go of it before it is destroyed.
    globe->viewController = QPointer<QObject>();
}

TEST_F(RequestStringTest, GpsReportTakesTheRecordFields) {
    globe->isComitInputParam = true;
    globe->isComitDeviceName = true;
    // Five values separated by commas, which become _la, _lo, _sp, _co and _ac in that order. The
    // times are already part of the first two.
    const QString record = QStringLiteral("20261213090807:35.1,20261213090807:139.2,0.5,90.0,12.0");
    const QString fields =
        QStringLiteral("&_la=20261213090807:35.1&_lo=20261213090807:139.2&_sp=0.5&_co=90.0&_ac=12.0");
    // As the first request the report carries the device items too, after the record fields and
    // before the flagged device name.
    client->setRequestID(0);
    EXPECT_EQ(client->setGPSRequestUrl(QStringLiteral("gps"), record),
              QStringLiteral("gps?") + identity() + fields + device() +
                  "&_bm=" + Tools::getCurrentDeviceName());
    client->setRequestID(9);
    // An empty record adds no position items, while the shorter record below still gives all five,
    // with empty values for the three it lacks.
    EXPECT_EQ(client->setGPSRequestUrl(QStringLiteral("gps?t=1"), QString()),
              QStringLiteral("gps?t=1&") + identity() + "&_bm=" + Tools::getCurrentDeviceName());
    EXPECT_EQ(client->setGPSRequestUrl(QStringLiteral("gps"), QStringLiteral("a,b")),
              QStringLiteral("gps?") + identity() +
                  "&_la=a&_lo=b&_sp=&_co=&_ac=&_bm=" + Tools::getCurrentDeviceName());
}

TEST_F(RequestStringTest, BatchAndPrintItemsPassThrough) {
    client->setRequestID(7);
    const QString stored = QStringLiteral("save.do?_pr=1&_bi=20261213090807LB");
    // The running number goes on after setURL(), which makes it the last item. It is raised before
    // use, so 7 gives _ri=8.
    const QString request = client->requestUrlAppendRi(client->setURL(stored));
    EXPECT_EQ(request, stored + "&" + identity() + "&_ri=8");
}

TEST_F(RequestStringTest, RequestIdRestartRules) {
    struct Case {
        const char* name;
        bool configChanged, fromSetting, sendFirst, ipChanged;
        int aesAfter;
        bool deviceItems;
        int id;
    };
    // Three things restart the numbering at 1 and bring the device items back: changed settings, a
    // first request coming from the settings screen, and a changed address. The first two also
    // raise aes from 5 to 6; an address change leaves it alone. Coming from the settings screen
    // without a first request restarts nothing, so 41 simply becomes 42.
    const QList<Case> cases = {
        {"settings change", true, false, false, false, 6, true, 1},
        {"start after settings", false, true, true, false, 6, true, 1},
        {"address change", false, false, false, true, 5, true, 1},
        {"settings screen without start request", false, true, false, false, 5, false, 42},
        {"plain", false, false, false, false, 5, false, 42},
    };
    for (const Case& c : cases) {
        client->setRequestID(41);
        client->aes = 5;
        globe->isConfigChanged = c.configChanged;
        globe->isFromSetting = c.fromSetting;
        globe->isSendFirstRequest = c.sendFirst;
        globe->isIpChanged = c.ipChanged;
        const QString request = client->requestUrlAppendRi(QStringLiteral("p?x=1"));
        const QString expected = QStringLiteral("p?x=1") + (c.deviceItems ? device() : QString()) +
                                 QStringLiteral("&_ri=") + QString::number(c.id);
        EXPECT_EQ(request, expected) << c.name;
        EXPECT_EQ(client->aes, c.aesAfter) << c.name;
        // The address flag is used up by the request. isFromSetting is used up only together with
        // isSendFirstRequest, so in the fourth row it stays set.
        EXPECT_FALSE(globe->isIpChanged) << c.name;
        EXPECT_EQ(globe->isFromSetting.load(), c.fromSetting && !c.sendFirst) << c.name;
        EXPECT_EQ(globe->isConfigChanged.load(), c.configChanged) << "the sender clears it";
    }
    // Building the request leaves this flag as it was, so it is lowered by hand for the tests that
    // follow.
    globe->isConfigChanged = false;
}

// The number goes back to 1 and not to 0, because 0 stands for a first request.
TEST_F(RequestStringTest, RequestIdAfter65536IsOne) {
    client->setRequestID(65536);
    EXPECT_TRUE(client->requestUrlAppendRi(QStringLiteral("p")).endsWith(QStringLiteral("&_ri=1")));
}

TEST_F(RequestStringTest, ErrorCodesAreReplacedNotStacked) {
    struct Case {
        const char* in;
        const char* out;
    };
    // An item that follows an ampersand is dropped when it contains _ec, which is why name=my_ec
    // goes as well. The page name p_ec stands before the question mark and stays.
    for (const Case& c :
         {Case{"p?a=1&_ri=3", "p?a=1&_ri=3"}, Case{"p?a=1&_ec=0001&_ri=3", "p?a=1&_ri=3"},
          Case{"p?a=1&name=my_ec&_ri=3&_ec=0003", "p?a=1&_ri=3"}, Case{"p_ec?a=1", "p_ec?a=1"}}) {
        QString text = QString::fromLatin1(c.in);
        EXPECT_EQ(client->retryURLexitErrorCode(text), QString::fromLatin1(c.out)) << c.in;
        // The text is changed in place as well as returned, so the caller's string has lost its
        // code too.
        EXPECT_EQ(text, QString::fromLatin1(c.out));
    }
    globe->mLastUrl = QStringLiteral("p?a=1&_ri=3&_ec=0001");
    // Works on the last address kept in Globe: 0001 is taken out and 0003 is put at the end, so
    // repeated failures don't pile up codes.
    client->addUrlErrorCode(QStringLiteral("0003"));
    EXPECT_EQ(globe->mLastUrl.get(), QStringLiteral("p?a=1&_ri=3&_ec=0003"));
    client->errorCode = QStringLiteral("0007");
    // Here _ec=1 comes right after the question mark and stays; in the second address it follows
    // an ampersand and is replaced.
    EXPECT_EQ(client->addMessageCloseErrorCode(QStringLiteral("close?_ec=1")),
              QStringLiteral("close?_ec=1&_ec=0007"));
    EXPECT_EQ(client->addMessageCloseErrorCode(QStringLiteral("close?b=2&_ec=1")),
              QStringLiteral("close?b=2&_ec=0007"));
}

TEST_F(RequestStringTest, TextBecomesBytesOfTheCodePage) {
    struct Case {
        int cp;
        QString text;
        std::optional<QByteArray> bytes;
    };
    const QChar yen(0x00A5);
    // In code page 932 the yen sign shares the byte 5C with the backslash. Hangul has no bytes
    // there, so the whole text gives no value instead of a partly converted one. Code page 0 falls
    // back to UTF-8, where the yen sign is C2 A5. The literals are split after \x5C because a hex
    // escape would take a following a or b as further digits.
    const QList<Case> cases = {
        {932, QStringLiteral("a") + yen + "b",
         QByteArray("a\x5C"
                    "b")},
        {932, yen + QStringLiteral("a") + yen,
         QByteArray("\x5C"
                    "a\x5C")},
        {932, QStringLiteral("\u3042"), QByteArray::fromHex("82a0")},
        {932, QStringLiteral("a") + yen + QStringLiteral("\uD55C"), std::nullopt},
        {0, QStringLiteral("a") + yen + "b", QByteArray::fromHex("61c2a562")},
        {65001, QStringLiteral("\u3042"), QByteArray::fromHex("e38182")},
        {950, QStringLiteral("\u4E2D"), QByteArray::fromHex("a4a4")},
    };
    for (const Case& c : cases)
        EXPECT_EQ(RequestString::toBytes(c.text, c.cp), c.bytes) << c.cp << " " << c.text.toStdString();
}

} // namespace
