/*
 * Drives the process-wide RFIDReadWrite service from both sides: SimulatedAsReaderSled plays the
 * hardware and records the requests made of it, while two recording receivers stand in for the
 * scan dialog and the script object. Settings go in through the RWFile property store, the time
 * through a replaced clock. Whatever the simulator is told to send is expected at the receivers
 * only after deliver(), so each check on received data has to follow one. The service is a
 * singleton, which is why the fixture restarts it before and after each test.
 */
#include "EventWait.h"

#include "core/RWFile.h"
#include "devices/RFIDReadWrite.h"
#include "devices/RfidScriptReceiver.h"
#include "platform/ReaderConsole.h"
#include "platform/SimulatedAsReaderSled.h"

#include <QThread>

#include <gtest/gtest.h>

// The AsReader sled service over the simulated sled: the same-tag filter on an injected clock, the
// engines, the settings it passes, and the tag-memory read and write with their results and error
// texts for the script RFID object.

namespace {

// Keeps each notification in arrival order. It is a QObject besides being a delegate, and the last
// test destroys one and expects the service's delegate() to turn null.
class RecordingSledDelegate : public QObject, public RFIDReadWriteDelegate {
public:
    void asReaderPlugged(bool attached) override { plugs.append(attached); }
    void readerConnectStateChanged(quint8 state) override { states.append(state); }
    void scanDataReceived(const QByteArray& data, int deviceType) override {
        reads.append({data, deviceType});
        // Latches: one read delivered on another thread leaves the flag false for good. Plug and
        // state notifications do not take part in it.
        onMainThread = onMainThread && QThread::currentThread() == qApp->thread();
    }

    QList<bool> plugs;
    QList<quint8> states;
    QList<QPair<QByteArray, int>> reads;
    bool onMainThread = true;
};

// Flattens the three callbacks into one list of prefixed strings, so a single comparison covers
// kind, arguments, order and the absence of further calls.
class RecordingScriptRfid : public QObject, public RfidScriptReceiver {
public:
    void jsReadTidCallBack(const QString& epc, const QString& tid) override {
        calls << "tid " + epc + " " + tid;
    }
    void jsWriteEpcCallBack(const QString& message) override { calls << "write " + message; }
    void jsErrorCallBack(const QString& epc, const QString& message) override {
        calls << "error " + epc + " " + message;
    }

    QStringList calls;
};

class AsReaderSledService : public ::testing::Test {
protected:
    // The order matters: the simulator is emptied before the service restarts, and the delegate is
    // set before the sled is plugged. Each test therefore begins with one true already in
    // delegate.plugs.
    void SetUp() override {
        simulator->reset();
        ProcessInstance<RFIDReadWrite>::restart();
        RWFile::getInstance()->copyFile();
        // The lambda reads the fixture's member at each call, so assigning now is enough to move
        // the service's time.
        service()->clock = [this] { return now; };
        service()->creatDevice();
        service()->setDelegate(&delegate);
        service()->setJsRfid(&script);
        simulator->plug(true);
        deliver();
    }
    // The service outlives the fixture, so it is restarted here to drop the clock lambda, which
    // captures this fixture.
    void TearDown() override {
        simulator->reset();
        ProcessInstance<RFIDReadWrite>::restart();
    }

    static RFIDReadWrite* service() { return RFIDReadWrite::getInstence(); }
    static void setRecord(const QString& record) {
        RWFile::getInstance()->writePropertiesToFile(QStringLiteral("RfidConfig"), record);
    }
    // Drains the simulator first and runs the main event loop second, because the simulator's work
    // is what posts to the main thread. The other way round, a report could still be waiting when
    // the expectations run.
    void deliver() {
        simulator->drain();
        QCoreApplication::processEvents();
    }
    void select(int engine) {
        simulator->change([engine](SimulatedSledDeviceState& s) { s.selectedDevice = engine; });
    }
    // One read start, then the reads.
    void readStart(qint64 at, const QList<QByteArray>& reads) {
        // Callers pass offsets such as now + 1200, evaluated before this assignment, so an offset
        // counts from the previous read start and not from the beginning of the test.
        now = at;
        simulator->change([](SimulatedSledDeviceState& s) {
            s.powerOn = true;
            s.selectedDevice = AsReaderSledDevice::rfidReader;
        });
        // The first read goes through tag() and the rest through sendScanData(), so {tagA, tagA,
        // tagB} is one start followed by two more reads. A failing ASSERT here leaves only this
        // helper, not the test that called it.
        for (qsizetype i = 0; i < reads.size(); ++i)
            ASSERT_FALSE(i == 0 ? simulator->tag(reads[i]) : simulator->sendScanData(reads[i]));
        deliver();
    }

    SimulatedAsReaderSled* simulator = SimulatedAsReaderSled::getInstance();
    RecordingSledDelegate delegate;
    RecordingScriptRfid script;
    // Milliseconds; the filter's 1.2 s pause is therefore 1200 on this clock.
    qint64 now = 1'700'000'000'000;
};

// The two tags differ in their last byte alone, so a filter that compared only a prefix would take
// them for one.
const QByteArray tagA = QByteArray::fromHex("3000e28011606000");
const QByteArray tagB = QByteArray::fromHex("3000e28011606001");

TEST_F(AsReaderSledService, TheSameTagFilterForgetsAfterAPauseBetweenReadStarts) {
    // The filter needs a 1 in both the third and the fourth field; the next test walks through
    // records that miss this.
    setRecord(QStringLiteral("20,4,1,1"));
    readStart(now, {tagA, tagA, tagB});
    EXPECT_EQ(delegate.reads.size(), 2) << "the same tag within one trigger pull is passed on once";
    readStart(now + 1200, {tagA});
    EXPECT_EQ(delegate.reads.size(), 2) << "1.2 s between read starts is not more than 1.2 s";
    // now already stands at the second start, so the gap is 1201 ms, just over the limit, although
    // 2401 ms have passed since the first start.
    readStart(now + 1201, {tagA});
    EXPECT_EQ(delegate.reads.size(), 3);
    EXPECT_EQ(delegate.reads.last(), qMakePair(tagA, 1));
    EXPECT_TRUE(delegate.onMainThread);

    // The following read start comes at an unchanged time, a gap of 0 ms, so only the new binding
    // can explain why tagA passes again.
    service()->creatDevice();
    readStart(now, {tagA});
    EXPECT_EQ(delegate.reads.size(), 4) << "a new binding starts an empty list";
}

TEST_F(AsReaderSledService, WithoutTheFilterEveryReadIsPassedOn) {
    // In turn: no fourth field, a third field of 0, a third field of 2, and an empty record. The
    // clock stands still throughout, so no pause helps the second tagA through.
    for (const char* record : {"20,4,1", "20,4,0,1", "20,4,2,1", ""}) {
        SCOPED_TRACE(record);
        delegate.reads.clear();
        setRecord(QString::fromLatin1(record));
        readStart(now, {tagA, tagA});
        EXPECT_EQ(delegate.reads.size(), 2);
    }
}

TEST_F(AsReaderSledService, BarcodesAreNeverFilteredAndUnknownEnginesDropped) {
    setRecord(QStringLiteral("20,4,1,1"));
    // The same barcode is sent three times with the filter switched on. Both barcode engine reads
    // arrive, with device type 0 where an RFID read carries 1, and the one from engine 7 does not.
    for (int engine : {AsReaderSledDevice::barcodeReader, AsReaderSledDevice::barcodeReader, 7}) {
        select(engine);
        ASSERT_FALSE(simulator->sendScanData("4901234567894"));
        deliver();
    }
    ASSERT_EQ(delegate.reads.size(), 2);
    EXPECT_EQ(delegate.reads.first(), qMakePair(QByteArray("4901234567894"), 0));
}

TEST_F(AsReaderSledService, AttachAndStatesReachTheDelegate) {
    // 0 and 255 are the ends of the quint8 range. Both are sent while the sled is attached and
    // still arrive, although it is unplugged before deliver().
    ASSERT_FALSE(simulator->sendState(0));
    ASSERT_FALSE(simulator->sendState(255));
    simulator->plug(false);
    EXPECT_TRUE(simulator->sendState(0).has_value()) << "an unplugged sled reports no state";
    deliver();
    EXPECT_EQ(delegate.plugs, QList<bool>({true, false}));
    EXPECT_EQ(delegate.states, QList<quint8>({0, 255}));
}

TEST_F(AsReaderSledService, TheSettingsSkipEmptyFields) {
    service()->setASReaderLevel(QStringLiteral("24"), QString(), QStringLiteral("2"), QStringLiteral("1"));
    service()->setRFIDChannel(QString());
    service()->setRFIDChannel(QStringLiteral("5"));
    QStringList calls = simulator->calls();
    // Cuts away the calls made during set-up. If the power call is missing, find() returns the
    // end, the whole list is erased and the comparison below fails.
    calls.erase(calls.begin(),
                std::find(calls.begin(), calls.end(), QStringLiteral("setOutputPowerLevel 24")));
    EXPECT_EQ(calls, QStringList({"setOutputPowerLevel 24", "setSession 2", "setTagCount 0", "setScanTime 0",
                                  "setCycle 0", "setChannel 5 0"}));
}

TEST_F(AsReaderSledService, TheTidReadReadsBankTwoOfTheLowerCaseEpc) {
    RWFile::getInstance()->writePropertiesToFile(QStringLiteral("rfid_access_password"),
                                                 QStringLiteral("0A0B0C0D"));
    EXPECT_EQ(service()->readMemoryWithData(QStringLiteral("E2801160ABCD"), 2), 1);
    // The memory answer sent below carries no EPC, so the service has to remember the one it asked
    // for. The script gets that EPC in lower case and the TID in upper case.
    EXPECT_EQ(service()->rfidData, "e2801160abcd");
    ASSERT_EQ(simulator->state().reads.size(), 1);
    const SimulatedTagMemoryRequest read = simulator->state().reads.first();
    EXPECT_EQ(read.accessPassword, 0x0A0B0C0Du);
    EXPECT_EQ(read.epc, QByteArray::fromHex("e2801160abcd"));
    EXPECT_EQ(read.bank, 2);
    EXPECT_EQ(read.address, 0);
    EXPECT_EQ(read.length, 0);

    ASSERT_FALSE(simulator->sendMemory(QByteArray::fromHex("e2003412013dff00")));
    deliver();
    EXPECT_EQ(script.calls, QStringList{"tid e2801160abcd E2003412013DFF00"});
}

TEST_F(AsReaderSledService, TheEpcWriteWritesFromWordTwoOfBankOne) {
    setRecord(QStringLiteral("20,4,1,1"));
    // Puts tagA into the filter's list first, so that finding the list empty after the write means
    // something.
    readStart(now, {tagA});
    EXPECT_EQ(service()->rfidWriteData(QStringLiteral("E280"), QStringLiteral("abcd")), 1);
    ASSERT_EQ(simulator->state().writes.size(), 1);
    const SimulatedTagMemoryRequest write = simulator->state().writes.first();
    EXPECT_EQ(write.accessPassword, 0u);
    EXPECT_EQ(write.epc, QByteArray::fromHex("e280"));
    EXPECT_EQ(write.bank, 1);
    // Addresses count 16-bit words. In a Gen2 tag, words 0 and 1 of the EPC bank hold the CRC and
    // the protocol control bits, so the EPC itself begins at word 2.
    EXPECT_EQ(write.address, 2);
    EXPECT_EQ(write.data, QByteArray::fromHex("abcd"));
    EXPECT_TRUE(service()->scanRfidArrauy.isEmpty()) << "the write binds the device afresh";

    // Status 3 produces no script call; only the 0 after it is reported as a success.
    for (quint8 status : {quint8(3), quint8(0)})
        ASSERT_FALSE(simulator->sendWriteStatus(status));
    deliver();
    EXPECT_EQ(script.calls, QStringList{"write Write Success"});
}

TEST_F(AsReaderSledService, AnEpcWithoutAByteAsksNothingOfTheLibrary) {
    // No digits, a single digit and a character that is not hex. The methods answer 0 here against
    // 1 for an accepted request, and the simulator's lists confirm that nothing was sent.
    for (const char* epc : {"", "0", "g"}) {
        SCOPED_TRACE(epc);
        EXPECT_EQ(service()->readMemoryWithData(QString::fromLatin1(epc), 2), 0);
        EXPECT_EQ(service()->rfidWriteData(QString::fromLatin1(epc), QStringLiteral("abcd")), 0);
    }
    EXPECT_TRUE(simulator->state().reads.isEmpty());
    EXPECT_TRUE(simulator->state().writes.isEmpty());
}

TEST_F(AsReaderSledService, ErrorReportsBecomeTheirTexts) {
    // The first byte selects the error text, the second the sub-error. A value without a text
    // appears as unpadded hex, so 0a c8 gives 0xa and 0xc8, and the third byte of 0b 80 ff is
    // ignored.
    const struct {
        QByteArray report;
        QString message;
    } cases[] = {
        {QByteArray::fromHex("1004"), "Error Code : Failure to write data \n SubError:  Memory locked"},
        {QByteArray::fromHex("0ac8"), "Error Code : 0xa \n SubError: 0xc8"},
        {QByteArray::fromHex("0b80ff"), QString::fromUtf8("Error Code : Read Type C Tag ID Multiple\u2019 in "
                                                          "Operation \n SubError:  No tag detected")},
    };
    for (const auto& c : cases)
        EXPECT_EQ(asReaderErrorMessage(c.report), c.message);
    for (const QByteArray& shortReport : {QByteArray(), QByteArray::fromHex("10")})
        EXPECT_FALSE(asReaderErrorMessage(shortReport).has_value());

    // The read request sets the EPC that later errors are reported under. Of the two reports that
    // follow, the one-byte one has no text and so causes no script call.
    service()->readMemoryWithData(QStringLiteral("E280"), 2);
    for (const QByteArray& report : {QByteArray::fromHex("10"), QByteArray::fromHex("1004")})
        ASSERT_FALSE(simulator->sendError(report));
    deliver();
    EXPECT_EQ(script.calls,
              QStringList{"error e280 Error Code : Failure to write data \n SubError:  Memory locked"});
}

// The console's error line sends the two bytes it names, whatever their values.
TEST_F(AsReaderSledService, TheConsolesErrorReportReachesTheScriptAsItsText) {
    ReaderConsole console{{asReaderSledConsoleFamily()}};
    // The console takes decimal numbers, and the two bytes have separate texts: 16 as an error
    // code is a write failure, while as a sub-error it is shown as 0x10.
    const struct {
        const char* line;
        QString message;
    } cases[] = {
        {"assled error 1 2", "Error Code : 0x1 \n SubError:  Insufficient privileges"},
        {"assled error 255 1", "Error Code : CRC Error \n SubError:  Not supported "},
        {"assled error 0 0", "Error Code : 0x0 \n SubError: 0x0"},
        {"assled error 3 4", "Error Code : 0x3 \n SubError:  Memory locked"},
        {"assled error 16 16", "Error Code : Failure to write data \n SubError: 0x10"},
    };
    service()->readMemoryWithData(QStringLiteral("E280"), 2);
    QStringList expected;
    for (const auto& c : cases) {
        ASSERT_EQ(console.execute(QString::fromLatin1(c.line)), "ok") << c.line;
        expected << "error e280 " + c.message;
    }
    deliver();
    EXPECT_EQ(script.calls, expected);
}

TEST_F(AsReaderSledService, GoneReceiversAreNeitherKeptNorCalled) {
    {
        // Both receivers die at the closing brace while still registered with the service, before
        // any report is sent.
        RecordingScriptRfid closedScript;
        RecordingSledDelegate closedDialog;
        service()->setJsRfid(&closedScript);
        service()->setDelegate(&closedDialog);
    }
    select(AsReaderSledDevice::barcodeReader);
    ASSERT_FALSE(simulator->sendScanData("4901234567894"));
    ASSERT_FALSE(simulator->sendMemory(QByteArray::fromHex("e200")));
    ASSERT_FALSE(simulator->sendError(QByteArray::fromHex("1004")));
    deliver();
    EXPECT_EQ(service()->delegate(), nullptr);
    // The fixture's own receivers were replaced above, so these checks also show that the service
    // does not fall back to earlier ones.
    EXPECT_TRUE(delegate.reads.isEmpty());
    EXPECT_TRUE(script.calls.isEmpty());
}

} // namespace
