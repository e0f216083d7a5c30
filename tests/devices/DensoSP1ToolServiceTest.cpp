/*
 * Runs the one sled service instance against a simulated sled library and compares two things: the
 * state each simulated scanner ends up with, and what the delegate was told. A connection claims a
 * scanner and writes its Bluetooth, barcode and RFID settings in that order. A scan mode then
 * opens one reader, whose reads reach the delegate on the main thread. Service, library and Globe
 * are shared by the whole process, so the fixture resets the first two and empties the two Globe
 * records before a test connects anything.
 */
#include "EventWait.h"

#include "core/Globe.h"
#include "devices/DensoSP1ToolService.h"
#include "devices/ReaderSettings.h"
#include "platform/SimulatedSledLibrary.h"

#include <QThread>

#include <gtest/gtest.h>

#include <thread>

// The SP1 sled service over the simulated sled library: claiming the first "SP1-QUBi", the modes
// and settings it writes, waiting for a sled, losing it, failures, and the reads it hands on.

namespace {

const QString sledModel = QStringLiteral("SP1-QUBi");

// Keeps what the service reports, in order of arrival, so that a test can compare whole lists. A
// barcode's text is optional because a record that cannot be decoded is still reported with its
// type.
class RecordingSledDelegate : public QObject, public DensoSP1ToolServiceDelegate {
public:
    void SP1BarcodeData(const std::optional<QString>& text, const QString& type) override {
        barcodes.append({text, type});
        // The flag is only ever lowered: one call from another thread leaves it false even if
        // later calls come from the main thread.
        onMainThread = onMainThread && QThread::currentThread() == qApp->thread();
    }
    void SP1RfidData(const QString& uii) override { tags.append(uii); }
    void DensoSP1DeviceDisconnect() override { ++disconnects; }
    void DensoSP1ErrorType(int kind) override { errors.append(kind); }

    QList<QPair<std::optional<QString>, QString>> barcodes;
    QStringList tags;
    int disconnects = 0;
    QList<int> errors;
    bool onMainThread = true;
};

class SledService : public ::testing::Test {
protected:
    // The Globe records have to be empty before a test connects, since ConnectionDevice applies
    // them to the sled. The delegate is set after the reset, and tests that reset again in a loop
    // set it again too.
    void SetUp() override {
        library->reset();
        sled->reset();
        sled->setDelegate(&delegate);
        Globe::getInstall()->UF2200channel = QString();
        Globe::getInstall()->UF2200Config = QString();
    }
    // The delegate is a member of the fixture and dies with it, while the service lives on, so the
    // service is reset before that happens.
    void TearDown() override {
        sled->reset();
        library->reset();
    }

    // The service is connected when ConnectionDevice returns, so a sled that is already attached
    // needs no wait. The check is an EXPECT because an ASSERT cannot stand in a function that
    // returns a value.
    std::shared_ptr<SimulatedSledScanner> connectedSled() {
        library->attach(sledModel);
        sled->ConnectionDevice();
        EXPECT_TRUE(sled->scannerConnected);
        return library->scannerInUse();
    }

    SimulatedSledLibrary* library = SimulatedSledLibrary::getInstance();
    DensoSP1ToolService* sled = DensoSP1ToolService::getInstance();
    RecordingSledDelegate delegate;
};

TEST_F(SledService, TheFirstSledIsClaimedAndSetUp) {
    Globe::getInstall()->UF2200channel = QStringLiteral("16");
    Globe::getInstall()->UF2200Config = QStringLiteral("20,3,1,2");
    // Scanners are numbered from 1 in the order they are attached: the RS-30 is 1, the sled to be
    // claimed is 2 and the spare sled is 3.
    library->attach(QStringLiteral("RS-30"));
    library->attach(sledModel);
    library->attach(sledModel);
    sled->ConnectionDevice();

    ASSERT_TRUE(sled->scannerConnected);
    EXPECT_EQ(sled->mode, DensoSP1ToolService::modeNone);
    EXPECT_FALSE(library->scannerAt(1)->state.claimed) << "other models are never claimed";
    EXPECT_FALSE(library->scannerAt(3)->state.claimed) << "only the first sled is claimed";
    const SimulatedSledState& state = library->scannerAt(2)->state;
    EXPECT_TRUE(state.claimed);
    EXPECT_EQ(state.bluetooth.mode, 1);
    // Both trigger modes were changed by the setup: an untouched scanner has 1 for barcode and 0
    // for RFID, as the table of failed steps below shows.
    EXPECT_EQ(state.barcode.triggerMode, 0);
    EXPECT_EQ(state.rfid.triggerMode, 1);
    // Channel record 16 has bit 4 set, which becomes bit 0 of the sled's mask. The config record
    // 20,3,1,2 gives the power, q, double reading and session compared next.
    EXPECT_EQ(state.rfid.channel, 1);
    EXPECT_EQ(std::make_tuple(state.rfid.powerLevelRead, state.rfid.q, state.rfid.doubleReading,
                              state.rfid.sessionFlag),
              std::make_tuple(20, 3, true, 2));
    EXPECT_FALSE(library->isAccepting());
    EXPECT_TRUE(delegate.errors.isEmpty());
}

TEST_F(SledService, WithoutASledItWaitsForOne) {
    sled->ConnectionDevice();
    EXPECT_FALSE(sled->scannerConnected);
    EXPECT_TRUE(library->isAccepting());

    library->attach(QStringLiteral("RS-30"));
    // A sled attached later is picked up after attach has returned, so an immediate check would
    // pass even if the wrong model were about to be claimed.
    waitAndSeeNothing(100);
    EXPECT_FALSE(sled->scannerConnected) << "another model appearing connects nothing";
    EXPECT_TRUE(library->isAccepting());

    library->attach(sledModel);
    ASSERT_TRUE(waitUntil([this] { return sled->scannerConnected; }));
    // The RS-30 took number 1, so the sled is number 2. Once it is claimed the library stops
    // accepting.
    EXPECT_TRUE(library->scannerAt(2)->state.claimed);
    EXPECT_FALSE(library->isAccepting());
}

TEST_F(SledService, ALostSledStaysLostUntilTheNextConnect) {
    // Each status gets a fresh library and service, but the delegate lasts for the whole test, so
    // its disconnect count is put back to zero by hand.
    for (const int status : {1, 2, 7}) {
        SCOPED_TRACE(status);
        library->reset();
        sled->reset();
        sled->setDelegate(&delegate);
        delegate.disconnects = 0;
        connectedSled();
        // An open mode makes the later check meaningful: the loss has to bring the mode back from
        // barcode to none.
        sled->setScanMode(DensoSP1ToolService::modeBarcode);
        // A send returns something only when it is refused, so ASSERT_FALSE means that the library
        // accepted the status.
        ASSERT_FALSE(library->sendStatus(0));
        waitAndSeeNothing(50);
        EXPECT_TRUE(sled->scannerConnected) << "status 0 changes nothing";
        EXPECT_EQ(delegate.disconnects, 0);

        ASSERT_FALSE(library->sendStatus(status));
        ASSERT_TRUE(waitUntil([this] { return delegate.disconnects == 1; }));
        EXPECT_FALSE(sled->scannerConnected);
        EXPECT_EQ(sled->mode, DensoSP1ToolService::modeNone);
    }
    // The state here is that of the last round, with its sled lost. A matching sled now appears,
    // which would be claimed if the service were still waiting as it does when no sled was found
    // at first.
    library->detach(1);
    library->attach(sledModel);
    waitAndSeeNothing(100);
    EXPECT_FALSE(sled->scannerConnected) << "a lost sled is not looked for again";
}

// The table lists the steps in the order ConnectionDevice takes them. A failure up to the
// Bluetooth write reports kind 1 and leaves no connection; a failure in the barcode or RFID
// settings reports kind 2 and keeps it. The trigger columns show how far the work got: barcode 1
// and RFID 0 are the untouched values. When WriteRfidSettings fails, barcode is already 0 because
// its write came earlier, while RFID is still 0.
TEST_F(SledService, AFailedStepStopsItsOperation) {
    struct Case {
        SledStep step;
        int kind;
        bool connected;
        int barcodeTrigger;
        int rfidTrigger;
    };
    const Case cases[] = {
        {SledStep::Claim, 1, false, 1, 0},
        {SledStep::ReadBluetoothSettings, 1, false, 1, 0},
        {SledStep::WriteBluetoothSettings, 1, false, 1, 0},
        {SledStep::ReadBarcodeSettings, 2, true, 1, 0},
        {SledStep::WriteBarcodeSettings, 2, true, 1, 0},
        {SledStep::ReadRfidSettings, 2, true, 0, 0},
        {SledStep::WriteRfidSettings, 2, true, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(sledStepName(c.step).toStdString());
        library->reset();
        sled->reset();
        sled->setDelegate(&delegate);
        delegate.errors.clear();
        library->attach(sledModel);
        // The failure has to be set before ConnectionDevice, which goes through all the steps
        // before it returns.
        library->failAt(c.step);
        sled->ConnectionDevice();
        EXPECT_EQ(sled->scannerConnected, c.connected);
        // Exactly one error is expected, so a failed step must not be followed by further steps
        // that report errors of their own.
        EXPECT_EQ(delegate.errors, QList<int>{c.kind});
        const SimulatedSledState& state = library->scannerAt(1)->state;
        EXPECT_EQ(state.barcode.triggerMode, c.barcodeTrigger);
        EXPECT_EQ(state.rfid.triggerMode, c.rfidTrigger);
    }
}

TEST_F(SledService, AFailedOpenOrCloseKeepsTheMode) {
    const auto scanner = connectedSled();
    // A failure set with failAt is used up by the step it hits: the same RFID open that fails here
    // succeeds further down without anything being cleared.
    library->failAt(SledStep::OpenBarcodeReader);
    sled->setScanMode(DensoSP1ToolService::modeBarcode);
    EXPECT_EQ(sled->mode, DensoSP1ToolService::modeNone);
    library->failAt(SledStep::OpenInventory);
    sled->setScanMode(DensoSP1ToolService::modeRfid);
    EXPECT_EQ(sled->mode, DensoSP1ToolService::modeNone);
    // Kind 3 stands for the barcode reader that did not open, kind 4 for the inventory.
    EXPECT_EQ(delegate.errors, QList<int>({3, 4}));

    sled->setScanMode(DensoSP1ToolService::modeRfid);
    library->failAt(SledStep::CloseRfidReader);
    sled->closeScanMode();
    // The mode still names the RFID reader after the failed close, and the second closeScanMode
    // then closes it.
    EXPECT_EQ(sled->mode, DensoSP1ToolService::modeRfid);
    sled->closeScanMode();
    EXPECT_EQ(sled->mode, DensoSP1ToolService::modeNone);
    EXPECT_EQ(scanner->state.rfidOpen, SimulatedSledState::RfidOpen::None);
}

TEST_F(SledService, ScanModesOpenAndCloseOneReader) {
    const auto scanner = connectedSled();
    // Asking for mode 3 and closing again must leave no mode set and neither reader open.
    sled->setScanMode(3);
    sled->closeScanMode();
    EXPECT_EQ(sled->mode, DensoSP1ToolService::modeNone);
    EXPECT_FALSE(scanner->state.barcodeOpen);
    EXPECT_EQ(scanner->state.rfidOpen, SimulatedSledState::RfidOpen::None);

    sled->setScanMode(DensoSP1ToolService::modeBarcode);
    EXPECT_EQ(sled->mode, DensoSP1ToolService::modeBarcode);
    EXPECT_TRUE(scanner->state.barcodeOpen);
    sled->closeScanMode();
    EXPECT_FALSE(scanner->state.barcodeOpen);
    sled->setScanMode(DensoSP1ToolService::modeRfid);
    EXPECT_EQ(scanner->state.rfidOpen, SimulatedSledState::RfidOpen::Inventory);
}

TEST_F(SledService, TheRfidRecordsChangeOnlyWhatTheyName) {
    struct Case {
        // The channel record is a decimal number whose bits are mapped to a six-bit mask. 16 is
        // bit 4 and gives mask bit 0; 4195328 is 4194304 + 1024, bits 22 and 10, and gives 0b1010.
        // 29426704 has bits 4, 10, 16, 22, 23 and 24 set and fills the whole mask. Bits with no
        // channel are dropped, so 3 gives 0, whereas an empty record keeps the old mask.
        const char* channel;
        // The entries are power, q, double reading and session, by position; a missing one keeps
        // its old value. Numbers out of range are pulled to the nearest limit: in 2,9,1,5,3 power
        // 2 becomes 4, q 9 becomes 7 and session 5 becomes 3, and the fifth entry is ignored.
        // Power 31 becomes 30. The unreadable x ends at the lowest power, 4, and double reading is
        // on for 1 but not for 2.
        const char* config;
        int power, q;
        bool doubleReading;
        int session, mask;
    };
    const SledRfidSettings start;
    const Case cases[] = {
        {"", "2,9,1,5,3", 4, 7, true, 3, start.channel},
        {"", "31", 30, start.q, start.doubleReading, start.sessionFlag, start.channel},
        {"", "x,-1,2", 4, 0, false, start.sessionFlag, start.channel},
        {"16", "", start.powerLevelRead, start.q, start.doubleReading, start.sessionFlag, 1},
        {"0", "", start.powerLevelRead, start.q, start.doubleReading, start.sessionFlag, 0},
        {"3", "", start.powerLevelRead, start.q, start.doubleReading, start.sessionFlag, 0},
        {"29426704", "", start.powerLevelRead, start.q, start.doubleReading, start.sessionFlag, 0b111111},
        {"4195328", "", start.powerLevelRead, start.q, start.doubleReading, start.sessionFlag, 0b1010},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.channel) + " / " + c.config);
        // The function returns changed settings and leaves its input alone, so every case can
        // begin from the same start and no sled is needed.
        const SledRfidSettings applied = DensoSP1ToolService::withRfidRecords(
            start, QString::fromLatin1(c.channel), QString::fromLatin1(c.config));
        EXPECT_EQ(std::make_tuple(applied.powerLevelRead, applied.q, applied.doubleReading,
                                  applied.sessionFlag, applied.channel),
                  std::make_tuple(c.power, c.q, c.doubleReading, c.session, c.mask));
    }
}

TEST_F(SledService, APageSettingReappliesTheRecordsToAConnectedSled) {
    Globe::getInstall()->UF2200Config = QStringLiteral("10");
    ReaderSettings::sp1SetSettingParameter();
    EXPECT_TRUE(library->attachedScanners().isEmpty()) << "nothing to apply to without a sled";

    const auto scanner = connectedSled();
    EXPECT_EQ(scanner->state.rfid.powerLevelRead, 10);
    Globe::getInstall()->UF2200Config = QStringLiteral("25,2");
    Globe::getInstall()->UF2200channel = QStringLiteral("1024");
    ReaderSettings::sp1SetSettingParameter();
    EXPECT_EQ(scanner->state.rfid.powerLevelRead, 25);
    EXPECT_EQ(scanner->state.rfid.q, 2);
    // 1024 is bit 10 of the channel record, which is bit 1 of the mask, hence 2.
    EXPECT_EQ(scanner->state.rfid.channel, 2);
    EXPECT_EQ(scanner->state.rfid.triggerMode, 1) << "read, changed and written back";

    library->failAt(SledStep::ReadRfidSettings);
    Globe::getInstall()->UF2200Config = QStringLiteral("5");
    ReaderSettings::sp1SetSettingParameter();
    // If the settings cannot be read nothing is written, so the power stays at 25 and does not
    // become 5. The failure is reported as kind 2.
    EXPECT_EQ(scanner->state.rfid.powerLevelRead, 25);
    EXPECT_EQ(delegate.errors, QList<int>{2});
}

TEST_F(SledService, BarcodeRecordsReachTheDelegateInOrder) {
    connectedSled();
    sled->setScanMode(DensoSP1ToolService::modeBarcode);
    // In Shift-JIS the bytes 83 41 are one katakana letter. The lone 81 sent last is only the
    // first half of a two-byte character, so that record arrives without a text but with its type.
    // The unknown type "?" arrives as an empty type with its text intact.
    const QByteArray shiftJisKatakana = QByteArray::fromHex("8341");
    ASSERT_FALSE(library->sendBarcodes({
        {QByteArrayLiteral("4901234567894"), QStringLiteral("A")},
        {shiftJisKatakana, QStringLiteral("K")},
        {QByteArrayLiteral("x"), QStringLiteral("?")},
        {QByteArray::fromHex("81"), QStringLiteral("Q")},
    }));
    ASSERT_FALSE(library->sendBarcodes({}));
    ASSERT_TRUE(waitUntil([this] { return delegate.barcodes.size() == 4; }));
    // The wait above ends as soon as four records are there. This second one gives a fifth, made
    // from the empty event, time to show up.
    waitAndSeeNothing(50);
    ASSERT_EQ(delegate.barcodes.size(), 4) << "an empty event hands on nothing";
    EXPECT_EQ(delegate.barcodes[0],
              qMakePair(std::optional<QString>("4901234567894"), QStringLiteral("EAN-13")));
    EXPECT_EQ(delegate.barcodes[1],
              qMakePair(std::optional<QString>(QStringLiteral("ア")), QStringLiteral("CODE-128")));
    EXPECT_EQ(delegate.barcodes[2], qMakePair(std::optional<QString>("x"), QString()));
    EXPECT_EQ(delegate.barcodes[3], qMakePair(std::optional<QString>(), QStringLiteral("QR-CODE")));
}

TEST_F(SledService, ReadsArriveOnlyWhileAReaderIsOpen) {
    connectedSled();
    // With no reader open the library refuses both kinds of read, so here a true result is the
    // expected one.
    EXPECT_TRUE(library->sendBarcodes({{QByteArrayLiteral("1"), QStringLiteral("A")}}));
    EXPECT_TRUE(library->sendTags({{QByteArray::fromHex("300a"), 0}}));
    sled->setScanMode(DensoSP1ToolService::modeRfid);
    ASSERT_FALSE(library->sendTags({{QByteArray::fromHex("300a"), 0xfd3f}, {QByteArray::fromHex("E2"), 0}}));
    ASSERT_TRUE(waitUntil([this] { return delegate.tags.size() == 2; }));
    // Each tag is handed on separately, as lower-case hex: the byte E2 arrives as e2.
    EXPECT_EQ(delegate.tags, QStringList({"300a", "e2"}));
}

TEST_F(SledService, ReadsDrivenFromAnotherThreadComeOnTheMainThread) {
    connectedSled();
    sled->setScanMode(DensoSP1ToolService::modeBarcode);
    // Starts out filled, so that the final check can pass only if the send really ran and was
    // accepted.
    std::optional<QString> refused = QStringLiteral("not run");
    std::thread driver([&] {
        refused = library->sendBarcodes({{QByteArrayLiteral("7"), QStringLiteral("A")}});
    });
    ASSERT_TRUE(waitUntil([this] { return delegate.barcodes.size() == 1; }));
    // The barcode can arrive before the driver thread has stored its result. Joining first makes
    // it certain that refused is written before it is read.
    driver.join();
    EXPECT_FALSE(refused);
    EXPECT_TRUE(delegate.onMainThread);
}

// A list entry switches the symbology at its position: an empty text turns it off, "on" turns it
// on. Position 2 is on while 4 is off, and EAN-13/UPC-A must follow position 4. GS1 DataBar must
// stay on although position 16 is empty.
TEST_F(SledService, SymbologySwitchingFollowsThePositions) {
    QStringList types(17, QStringLiteral("on"));
    types[0] = QString();
    types[2] = QStringLiteral("on");
    types[4] = QString();
    types[16] = QString();
    const SledBarcodeSettings switched = DensoSP1ToolService::withSymbologies(SledBarcodeSettings{}, types);
    EXPECT_FALSE(switched.enabled[size_t(SledSymbology::Codabar)]);
    EXPECT_FALSE(switched.enabled[size_t(SledSymbology::Ean13UpcA)]) << "position 4 decides EAN-13/UPC-A";
    EXPECT_TRUE(switched.enabled[size_t(SledSymbology::Gs1DataBar)]);

    const auto scanner = connectedSled();
    // A list of two entries reaches only the first two positions, Codabar and Code 39. The result
    // is written to the connected sled at once.
    sled->setBarcodeType({QString(), QStringLiteral("on")});
    EXPECT_FALSE(scanner->state.barcode.enabled[size_t(SledSymbology::Codabar)]);
    EXPECT_TRUE(scanner->state.barcode.enabled[size_t(SledSymbology::Code39)]);
    EXPECT_TRUE(scanner->state.barcode.enabled[size_t(SledSymbology::QrCode)]) << "unlisted positions stay";
}

} // namespace
