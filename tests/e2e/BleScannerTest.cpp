/*
 * Checks what a simulated Bluetooth scanner does to a served page, from the radio packet to the
 * request that reaches the page server. The fixture saves a scanner in the settings and writes the
 * pages before the terminal starts, since the connection is tried at start. Whether a test issues
 * "ble add" before starting decides if that scanner is in range. Texts then go in as console
 * commands, and their effect is read from the page's inputs, the toasts, the flags in Globe and
 * the server's list of requests, whose first entry is the load of the index page.
 */
#include "PageStreamBuilder.h"
#include "ServedTerminal.h"

#include "controls/Input.h"
#include "core/Globe.h"
#include "core/Tools.h"
#include "devices/BlueToothService.h"
#include "platform/ReaderConsole.h"
#include "platform/SimulatedBleCentral.h"

#include <QElapsedTimer>
#include <QLabel>
#include <QSettings>
#include <QTest>

#include <gtest/gtest.h>

// The generic BLE scanner on the real page loop, driven through the reader console: the saved
// scanner reconnects at start, its notified texts fill the page and the last submits it; a text
// too close to the one before is refused; a saved scanner out of range is forgotten after 5 s.

namespace {

// Both the saved setting and "ble add" use this address, so the scanner put in range is the saved
// one.
constexpr char scannerAddress[] = "C0:FF:EE:00:00:01";

// The order of the inputs matters: the tests expect the first text in input 0, the second in input
// 1 and so on.
QByteArray threeInputPage() {
    XMLEntity header;
    header.bitmap = 2;
    return PageStreamBuilder()
        .header(header)
        .add(scanPageInput(QStringLiteral("item"), 2, 0, QString()))
        .add(scanPageInput(QStringLiteral("lot"), 4, 0, QString()))
        .add(scanPageInput(QStringLiteral("qty"), 6, 0, QString()))
        .add(scanPageSendButton())
        .data();
}

// The packets of a text: "<n><count><piece>" for pieces of at most three bytes.
QStringList notifyCommands(const QByteArray& text) {
    // Rounds up: the 13 bytes of "4901234567894" give (13 + 2) / 3 = 5 packets, the first being
    // "15490" and the last "554". Number and count are one digit each, so a text may have at most
    // 27 bytes; an empty one gives no packet.
    const qsizetype count = (text.size() + 2) / 3;
    QStringList commands;
    for (qsizetype n = 1; n <= count; ++n) {
        const QByteArray packet = QByteArray(1, char('0' + n)) + char('0' + count) + text.mid((n - 1) * 3, 3);
        commands << QStringLiteral("ble notify ") + QString::fromLatin1(packet.toHex());
    }
    return commands;
}

class BleScanner : public ServedTerminal {
protected:
    // The settings must be in place before startTerminal(), which is why each test starts the
    // terminal itself, after its own preparations.
    void SetUp() override {
        QSettings defaults;
        defaults.setValue("BluetoothSwitch", true);
        defaults.setValue("BluetoothType", Tools::getLocalizedString("UF2200_bluetooth_universal_scanner"));
        defaults.setValue("BluetoothName", "Ring scanner");
        defaults.setValue("BluetoothSerialNumber", scannerAddress);
        write(QStringLiteral("index"), threeInputPage());
        write(QStringLiteral("received"), textPage(QStringLiteral("Received")));
    }

    // Returns once the three inputs exist and no commit is under way, so a text sent next meets a
    // page that is ready. It fits the three-input page only.
    void start() {
        startTerminal();
        ASSERT_TRUE(waitUntil([this] { return controller->allInputs().size() == 3; }));
        ASSERT_TRUE(waitUntil([] { return !Globe::getInstall()->isCommit; }));
    }

    // Returns when the console has accepted the packets, not when the text is in an input; callers
    // wait for that themselves.
    void notify(const QByteArray& text) {
        for (const QString& command : notifyCommands(text))
            ASSERT_EQ(console.execute(command), "ok") << command.toStdString();
    }

    // Null when there is no input at that index or the control there is of another class.
    Input* input(int index) const { return qobject_cast<Input*>(controller->allInputs().value(index)); }

    // Looks through every label below the window, at any depth, for exactly this text; it does not
    // check that the label is visible.
    static bool toastShows(const QString& text) {
        const QList<QLabel*> labels = Globe::getInstall()->window.get()->findChildren<QLabel*>();
        return std::any_of(labels.cbegin(), labels.cend(),
                           [&](const QLabel* label) { return label->text() == text; });
    }
    static QString toastOf(const char* key) {
        return Tools::getLocalizedString("UF2200_bluetooth_universal_scanner") + QLatin1Char(' ') +
               Tools::getLocalizedString(QLatin1String(key));
    }

    ReaderConsole console{readerConsoleFamilies()};
};

TEST_F(BleScanner, TheSavedScannerConnectsAtStartAndItsTextsSubmitThePage) {
    ASSERT_EQ(console.execute(QStringLiteral("ble add ") + scannerAddress + " Ring scanner"), "ok");
    start();
    ASSERT_TRUE(waitUntil([] { return SimulatedBleRadio::getInstance()->central()->isNotifying(); }));
    EXPECT_TRUE(Globe::getInstall()->universalScanner);
    EXPECT_TRUE(waitUntil([this] { return toastShows(toastOf("bluetooth_connected")); }));

    const QList<QByteArray> texts = {"4901234567894", "LOT-42", "12"};
    for (int i = 0; i < texts.size(); ++i) {
        notify(texts[i]);
        ASSERT_TRUE(waitUntil([&] { return input(i) && input(i)->text() == texts[i]; })) << i;
        // The next text comes past the 100 ms in which a text after another is refused.
        QTest::qWait(150);
    }
    // The index page was the first request, so the second is the submit set off by the last text.
    ASSERT_TRUE(waitUntil([&] { return server.requests().size() == 2; }));
    const QJsonObject keys = server.requests().last()["keys"].toObject();
    EXPECT_EQ(keys["item"].toString(), "4901234567894");
    EXPECT_EQ(keys["lot"].toString(), "LOT-42");
    EXPECT_EQ(keys["qty"].toString(), "12");
    EXPECT_TRUE(QSettings().value("BluetoothSwitch").toBool());
}

TEST_F(BleScanner, ATextWithin100MsOfThePreviousPlaysTheNoticeAndIsNotWritten) {
    ASSERT_EQ(console.execute(QStringLiteral("ble add ") + scannerAddress + " Ring scanner"), "ok");
    start();
    ASSERT_TRUE(waitUntil([] { return SimulatedBleRadio::getInstance()->central()->isNotifying(); }));
    // Nothing waits between the two texts, so that the second comes inside the 100 ms.
    notify("FIRST");
    notify("SECOND");
    ASSERT_TRUE(waitUntil([this] { return input(0)->text() == "FIRST"; }));
    EXPECT_TRUE(waitUntil([] { return Globe::getInstall()->isRunCantScan.load(); }));
    // Gives a late write time to show before the second input is found empty.
    waitAndSeeNothing(200);
    EXPECT_TRUE(input(1)->text().isEmpty());
    EXPECT_EQ(server.requests().size(), 1);
}

// No "ble add" comes before the start, so the saved scanner cannot be found.
TEST_F(BleScanner, ASavedScannerOutOfRangeIsForgottenAfterFiveSeconds) {
    QElapsedTimer sinceStart;
    // Started before the terminal, the clock covers the whole attempt, so a time below
    // automaticConnectionMs means the scanner was given up too early.
    sinceStart.start();
    start();
    ASSERT_TRUE(waitUntil([] { return !QSettings().value("BluetoothSwitch").toBool(); }));
    EXPECT_GE(sinceStart.elapsed(), BlueToothService::automaticConnectionMs);
    EXPECT_TRUE(waitUntil([this] { return toastShows(toastOf("UF2200_bluetooth_connection_fails")); }));
    QSettings defaults;
    EXPECT_FALSE(defaults.value("BluetoothSwitch").toBool());
    EXPECT_FALSE(defaults.contains("BluetoothSerialNumber"));
    EXPECT_FALSE(Globe::getInstall()->universalScanner);
}

// One row: the format given to the input, a text that does not fit it and one that does. A single
// wrong character is enough, as "LOT-42" is refused for format 1 although it ends in digits.
struct ScannedCharacters {
    int format;
    QByteArray refused;
    QByteArray taken;
};

class BleScannedCharacters : public BleScanner, public ::testing::WithParamInterface<ScannedCharacters> {};

// A scanned text passes the input's character check as the input is left and at the commit like a
// typed one: the one the input's characters do not fit sends nothing; the next, which fits, submits
// the page.
TEST_P(BleScannedCharacters, AScanMustFitTheInputsCharactersToBeSent) {
    const ScannedCharacters& row = GetParam();
    XMLEntity header;
    header.bitmap = 2;
    InputEntity only = scanPageInput(QStringLiteral("code"), 2, 0, QString());
    only.format = row.format;
    // Replaces the three-input page from SetUp. With a single input, the first text that fits is
    // also the one that submits.
    write(QStringLiteral("index"),
          PageStreamBuilder().header(header).add(only).add(scanPageSendButton()).data());
    ASSERT_EQ(console.execute(QStringLiteral("ble add ") + scannerAddress + " Ring scanner"), "ok");
    // Not start(), which would wait for three inputs.
    startTerminal();
    ASSERT_TRUE(waitUntil([this] { return controller->allInputs().size() == 1; }));
    ASSERT_TRUE(waitUntil([] { return !Globe::getInstall()->isCommit; }));
    ASSERT_TRUE(waitUntil([] { return SimulatedBleRadio::getInstance()->central()->isNotifying(); }));

    notify(row.refused);
    // The refused text does get written into the input; what must not happen is a second request.
    // The 300 ms that follow also take the next text past the 100 ms limit.
    ASSERT_TRUE(waitUntil([&] { return input(0)->text() == QString::fromLatin1(row.refused); }));
    waitAndSeeNothing(300);
    EXPECT_EQ(server.requests().size(), 1);
    // The refusal's hint drops every scan while it sounds.
    ASSERT_TRUE(waitUntil([] { return !Globe::getInstall()->isHint; }));

    notify(row.taken);
    ASSERT_TRUE(waitUntil([&] { return server.requests().size() == 2; }));
    // Equality also shows that the new scan replaced the refused text: "ABC" is sent, not
    // "123ABC".
    EXPECT_EQ(server.requests().last()["keys"].toObject()["code"].toString(), QString::fromLatin1(row.taken));
}

INSTANTIATE_TEST_SUITE_P(LettersAndDigits, BleScannedCharacters,
                         ::testing::Values(ScannedCharacters{4, "123", "ABC"},
                                           ScannedCharacters{1, "LOT-42", "42"}),
                         [](const ::testing::TestParamInfo<ScannedCharacters>& info) {
                             // Test names must be unique, and every format but 1 is named
                             // LettersOnly, so a row with a further format needs a name of its own
                             // here.
                             return info.param.format == 1 ? std::string("DigitsOnly")
                                                           : std::string("LettersOnly");
                         });

} // namespace
