/*
 * Feeds text commands to a ReaderConsole and checks the answer together with the effect on the
 * simulated devices behind it. A single command goes through execute, which returns its answer;
 * raw bytes go through take, which joins pieces into lines and answers the finished ones. Files
 * and descriptors go through runFile, runWaiting and listen, which print their answers to a
 * stream. The simulators and the SP1 service are shared instances, so a test reaches through
 * getInstance the same object that the command changed.
 */
#include "EventWait.h"

#include "devices/DensoSP1ToolService.h"
#include "platform/ReaderConsole.h"
#include "platform/SimulatedAsReaderGun.h"
#include "platform/SimulatedAsReaderSled.h"
#include "platform/SimulatedBleCentral.h"
#include "platform/SimulatedCordlessScanners.h"
#include "platform/SimulatedSledLibrary.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cstdio>

#include <unistd.h>

// The reader console: its command table, the sp1 family driving the simulated sled, the AsReader
// families, malformed and over-long lines.

namespace {

class ReaderConsoleTest : public ::testing::Test {
protected:
    // The scanner library and the SP1 service outlive a single test. A scanner left over from an
    // earlier test would shift the positions and spoil the counts of attached scanners checked
    // below.
    void SetUp() override {
        library->reset();
        DensoSP1ToolService::getInstance()->reset();
    }
    void TearDown() override { library->reset(); }

    SimulatedSledLibrary* library = SimulatedSledLibrary::getInstance();
    // GoogleTest builds a new fixture for each test, so a half-received line kept by one console
    // cannot run into the next test.
    ReaderConsole console{readerConsoleFamilies()};
};

TEST_F(ReaderConsoleTest, MalformedLinesAreRefusedWithTheirReason) {
    // With one scanner attached, position 9 is well formed but empty, and the count at the end
    // shows whether a refused line attached or detached something.
    library->attach(QStringLiteral("SP1-QUBi"));
    // A line is checked for its form before the device is looked at: the RSSI 70000 gets the usage
    // text, while -705 gets as far as the closed RFID reader. The emoji is refused for its
    // encoding although the barcode reader is closed as well. Reader names are case-sensitive, hex
    // needs whole bytes (123 and 4G both fail), and byte values end at 255, so 256 is refused.
    const std::pair<const char*, const char*> cases[] = {
        {"", "error: empty line"},
        {"   ", "error: empty line"},
        {"uhf barcode A 1", "error: unknown reader uhf"},
        {"sp1", "error: missing command after sp1"},
        {"sp1 jump", "error: unknown command sp1 jump"},
        {"SP1 attach SP1-QUBi", "error: unknown reader SP1"},
        {"sp1 attach", "error: usage: sp1 attach <model>"},
        {"sp1 detach 0", "error: usage: sp1 detach [position]"},
        {"sp1 detach 9", "error: no scanner at position 9"},
        {"sp1 status x", "error: usage: sp1 status <0..255>"},
        {"sp1 barcode A", "error: usage: sp1 barcode <letter> <text>"},
        {"sp1 barcode-bytes A 4G", "error: usage: sp1 barcode-bytes <letter> <hex bytes>"},
        {"sp1 barcode-bytes A 123", "error: usage: sp1 barcode-bytes <letter> <hex bytes>"},
        {"sp1 tag 300A", "error: usage: sp1 tag <UII hex bytes> <RSSI in tenths of dBm>"},
        {"sp1 tag 300A 70000", "error: usage: sp1 tag <UII hex bytes> <RSSI in tenths of dBm>"},
        {"sp1 fail everything", "error: unknown step everything"},
        {"sp1 barcode A 4901234567894", "error: barcode reader not open"},
        {"sp1 tag 300A -705", "error: RFID reader not open"},
        {"sp1 barcode A 😀", "error: the text has characters outside code page 932"},
        {"ble add 12:34 Scanner", "error: usage: ble add <AA:BB:CC:DD:EE:FF> <name>"},
        {"ble add AA:BB:CC:DD:EE:FF", "error: usage: ble add <AA:BB:CC:DD:EE:FF> <name>"},
        {"ble add-plain AA:BB:CC:DD:EE Pen", "error: usage: ble add-plain <AA:BB:CC:DD:EE:FF> <name>"},
        {"ble notify 313", "error: usage: ble notify <hex bytes>"},
        {"ble notify 3131", "error: no scanner with notifications on"},
        {"ble drop", "error: no peripheral connected"},
        {"ble radio dim", "error: usage: ble radio on|off"},
        {"cordless arrive maybe", "error: usage: cordless arrive on|off [name]"},
        {"cordless scan", "error: usage: cordless scan <text>"},
        {"asgun trigger sideways", "error: usage: asgun trigger down|up"},
        {"asgun barcode x 4901234567894", "error: usage: asgun barcode <symbology number> <text>"},
        {"asgun barcode 20", "error: usage: asgun barcode <symbology number> <text>"},
        {"asgun tag 300 -50", "error: usage: asgun tag <hex> <RSSI>"},
        {"asgun tag 300A", "error: usage: asgun tag <hex> <RSSI>"},
        {"asgun trigger down", "error: no gun connected"},
        {"assled state 256", "error: usage: assled state <0..255>"},
        {"assled barcode", "error: usage: assled barcode <text in code page 932>"},
        {"assled barcode 😀", "error: usage: assled barcode <text in code page 932>"},
        {"assled barcode-bytes 4G", "error: usage: assled barcode-bytes <hex bytes>"},
        {"assled tag", "error: usage: assled tag <hex bytes>"},
        {"assled written -1", "error: usage: assled written <status 0..255>"},
        {"assled error 16", "error: usage: assled error <code 0..255> <sub-error 0..255>"},
        {"assled error 300 4", "error: usage: assled error <code 0..255> <sub-error 0..255>"},
        {"assled state 0", "error: no sled plugged in"},
    };
    // Both columns are UTF-8 because some rows hold an emoji. The line is printed with a failure,
    // which tells which row went wrong, and the remaining rows still run.
    for (const auto& [line, answer] : cases)
        EXPECT_EQ(console.execute(QString::fromUtf8(line)), QString::fromUtf8(answer)) << line;
    EXPECT_EQ(library->attachedScanners().size(), 1) << "refused lines change nothing";
}

TEST_F(ReaderConsoleTest, Sp1CommandsDriveTheSimulatedSled) {
    DensoSP1ToolService* sled = DensoSP1ToolService::getInstance();
    // The service is asked to connect while no scanner is attached yet. The connection shows up
    // some time after the attach command has answered, hence the wait below.
    sled->ConnectionDevice();
    EXPECT_EQ(console.execute(QStringLiteral("sp1 attach RS-30")), "ok");
    // Leading, trailing and repeated spaces must not end up in the model name, which is read back
    // below without them.
    EXPECT_EQ(console.execute(QStringLiteral("  sp1   attach   SP1-QUBi  ")), "ok");
    ASSERT_TRUE(waitUntil([sled] { return sled->scannerConnected; }));
    // Positions count from 1 in the order of attaching: RS-30 is at 1 and SP1-QUBi at 2.
    EXPECT_EQ(library->scannerAt(2)->modelName(), "SP1-QUBi");

    // Barcode mode has to be on before the barcode commands; with the reader closed they answer
    // "error: barcode reader not open", as in the table above.
    sled->setScanMode(DensoSP1ToolService::modeBarcode);
    EXPECT_EQ(console.execute(QStringLiteral("sp1 barcode K LOT 42")), "ok");
    // The same command family also takes raw bytes in hex: 8341 is the two bytes 0x83 and 0x41.
    EXPECT_EQ(console.execute(QStringLiteral("sp1 barcode-bytes K 8341")), "ok");
    // The failure must be set before the step it is meant for runs. closeScanMode then cannot
    // close the reader, and the service keeps its old mode.
    EXPECT_EQ(console.execute(QStringLiteral("sp1 fail close-barcode")), "ok");
    sled->closeScanMode();
    EXPECT_EQ(sled->mode, DensoSP1ToolService::modeBarcode) << "the failure was injected";

    // The status makes the service drop its connection but leaves the scanner in the library. Only
    // the detach that follows takes the count from 2 to 1.
    EXPECT_EQ(console.execute(QStringLiteral("sp1 status 1")), "ok");
    ASSERT_TRUE(waitUntil([sled] { return !sled->scannerConnected; }));
    EXPECT_EQ(console.execute(QStringLiteral("sp1 detach 2")), "ok");
    EXPECT_EQ(library->attachedScanners().size(), 1);
}

TEST_F(ReaderConsoleTest, BleAndCordlessCommandsDriveTheirSimulators) {
    SimulatedBleRadio* radio = SimulatedBleRadio::getInstance();
    // The address is typed in lower case and stored in upper case. The name is the rest of the
    // line, so it may hold a space.
    EXPECT_EQ(console.execute(QStringLiteral("ble add c0:ff:ee:00:00:01 Ring scanner")), "ok");
    EXPECT_EQ(console.execute(QStringLiteral("ble add-plain C0:FF:EE:00:00:02 Pen")), "ok");
    ASSERT_EQ(radio->peripherals().size(), 2);
    EXPECT_EQ(radio->peripherals()[0].identifier, "C0:FF:EE:00:00:01");
    EXPECT_EQ(radio->peripherals()[0].name, "Ring scanner");
    // This flag is the difference between add and add-plain: a plain peripheral is visible to the
    // radio but does not offer the scanner service.
    EXPECT_TRUE(radio->peripherals()[0].hasScannerService);
    EXPECT_FALSE(radio->peripherals()[1].hasScannerService);
    EXPECT_EQ(console.execute(QStringLiteral("ble radio off")), "ok");
    EXPECT_FALSE(radio->isPoweredOn());

    SimulatedCordlessScanners* scanners = SimulatedCordlessScanners::getInstance();
    EXPECT_EQ(console.execute(QStringLiteral("cordless arrive off Cordless one")), "ok");
    EXPECT_EQ(console.execute(QStringLiteral("cordless scan LOT 42")), "ok");
    EXPECT_EQ(scanners->symbologyStatus(1, cordlessDpmSymbology), 0);
    // The events come in the order of the commands. std::get throws if an entry holds another kind
    // of event, so the two checks below also prove that the arrival came before the scan.
    const QList<SimulatedCordlessScanners::Event> events = scanners->takeEvents();
    ASSERT_EQ(events.size(), 2);
    EXPECT_EQ(std::get<SimulatedCordlessScanners::Arrival>(events[0]).device.name, "Cordless one");
    EXPECT_EQ(std::get<SimulatedCordlessScanners::Decode>(events[1]).data.data, "LOT 42");
}

TEST_F(ReaderConsoleTest, AsReaderCommandsDriveTheSimulatedGunAndSled) {
    SimulatedAsReaderGun* gun = SimulatedAsReaderGun::getInstance();
    EXPECT_EQ(console.execute(QStringLiteral("asgun connect")), "ok");
    EXPECT_TRUE(gun->state().connected);
    // A connected gun is not enough for a barcode: it must also be decoding. The answer differs
    // from "no gun connected", so a user can tell the two states apart.
    EXPECT_EQ(console.execute(QStringLiteral("asgun barcode 20 4901234567894")),
              "error: the gun is not decoding");
    EXPECT_EQ(console.execute(QStringLiteral("asgun disconnect")), "ok");
    EXPECT_FALSE(gun->state().connected);

    SimulatedAsReaderSled* sled = SimulatedAsReaderSled::getInstance();
    EXPECT_EQ(console.execute(QStringLiteral("assled plug")), "ok");
    EXPECT_TRUE(sled->state().plugged);
    EXPECT_EQ(console.execute(QStringLiteral("assled barcode LOT 42")),
              "error: the barcode reader is not powered on");
    // The power is switched on directly in the simulator's state. The barcode command refused just
    // above is accepted from here on.
    sled->change([](SimulatedSledDeviceState& s) { s.powerOn = true; });
    // 255 is the highest state allowed, and the Japanese text is within code page 932, unlike the
    // emoji refused in the table of malformed lines.
    for (const char* line : {"assled state 255", "assled barcode ロット 42", "assled barcode-bytes 8341",
                             "assled memory E200", "assled written 0", "assled error 16 4"})
        EXPECT_EQ(console.execute(QString::fromUtf8(line)), "ok") << line;
    // powerOn alone serves the barcode commands; the RFID reader needs more than that, so a tag is
    // still refused.
    EXPECT_EQ(console.execute(QStringLiteral("assled tag 3000E280")),
              "error: the RFID reader is not powered on");
    EXPECT_EQ(console.execute(QStringLiteral("assled unplug")), "ok");
    EXPECT_FALSE(sled->state().plugged);
}

TEST_F(ReaderConsoleTest, LinesAreTakenWholeAndOverLongOnesDropped) {
    // Only the finished line is answered. The piece "sp1 att" stays in the console and is
    // completed by the next call.
    QStringList answers = console.take("sp1 jump\nsp1 att");
    EXPECT_EQ(answers, QStringList({"error: unknown command sp1 jump"}));
    // The carriage return before the line feed belongs to the line end and must not become part of
    // the model name.
    answers = console.take("ach SP1-QUBi\r\n");
    EXPECT_EQ(answers, QStringList({"ok"}));

    // One byte over the limit and no line end yet: the error comes at once instead of the console
    // storing ever more input.
    const QByteArray longLine(ReaderConsole::maxLineBytes + 1, 'x');
    answers = console.take(longLine);
    EXPECT_EQ(answers, QStringList({"error: line over 4096 bytes"}));
    answers = console.take("more of the long line\nsp1 attach RS-30\n");
    EXPECT_EQ(answers, QStringList({"ok"})) << "the rest of the long line is dropped, the next line taken";
    // Here the over-long line arrives with its end in one call. It gives one error, and its
    // beginning must not be run as an attach, so the count stays at the two good lines.
    answers = console.take("sp1 attach " + QByteArray(ReaderConsole::maxLineBytes, 'y') + "\n");
    EXPECT_EQ(answers, QStringList({"error: line over 4096 bytes"}));
    EXPECT_EQ(library->attachedScanners().size(), 2);
}

// Commands given before the devices start: the lines of a file, then those already waiting on the
// input, without waiting for more; a line not yet ended waits for the rest from the input.
TEST_F(ReaderConsoleTest, LinesGivenAheadAreRunBeforeListening) {
    QTemporaryDir dir;
    QFile commands(dir.filePath(QStringLiteral("start.txt")));
    ASSERT_TRUE(commands.open(QIODevice::WriteOnly));
    // The last line has no line feed. In a file nothing more can follow, so it is run all the same
    // and its error appears in the output.
    commands.write("sp1 attach RS-30\nsp1 jump");
    commands.close();
    std::FILE* out = std::tmpfile();
    ASSERT_TRUE(console.runFile(commands.fileName(), out));
    // A file that cannot be opened is reported by the return value alone; the output compared at
    // the end holds no line for it.
    EXPECT_FALSE(console.runFile(dir.filePath(QStringLiteral("missing.txt")), out));

    int pipeEnds[2];
    ASSERT_EQ(::pipe(pipeEnds), 0);
    // The pipe holds one whole line and the start of another, and its write end stays open.
    // runWaiting must run the first and return without waiting for the rest.
    const QByteArray waiting = "sp1 attach SP1-QUBi\nsp1 att";
    ASSERT_EQ(::write(pipeEnds[1], waiting.constData(), size_t(waiting.size())), waiting.size());
    console.runWaiting(pipeEnds[0], out);
    EXPECT_EQ(library->attachedScanners().size(), 2);
    // listen has to take up the piece kept by runWaiting: "sp1 att" and "ach RS-30" together make
    // the third attach.
    console.listen(pipeEnds[0], out);
    ASSERT_EQ(::write(pipeEnds[1], "ach RS-30\n", 10), 10);
    EXPECT_TRUE(waitUntil([&] { return library->attachedScanners().size() == 3; }));
    ::close(pipeEnds[1]);

    // Four answers are expected: RS-30 and the unknown command from the file, SP1-QUBi from the
    // waiting input, and the line finished while listening.
    std::rewind(out);
    char text[256] = {};
    const size_t length = std::fread(text, 1, sizeof text - 1, out);
    std::fclose(out);
    EXPECT_EQ(QByteArray(text, qsizetype(length)), "ok\nerror: unknown command sp1 jump\nok\nok\n");
    ::close(pipeEnds[0]);
}

} // namespace
