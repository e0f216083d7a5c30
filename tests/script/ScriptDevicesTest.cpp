/*
 * Checks the device objects that scripts construct, among them RFIDReadWrite, Gps, CameraScanner
 * and JSThread, against the services and simulated hardware behind them. Calls go in through
 * run(), and their effect is read from the globe fields, the sled's recorded state or the
 * controller. In the other direction the device side calls script listeners, which leave their
 * arguments in session values for the test to read. Some answers arrive from another thread or in
 * a later turn of the event loop, so the tests wait for them with waitUntil before comparing.
 */
#include "ScriptFixture.h"

#include "core/RWFile.h"
#include "devices/GPSRecord.h"
#include "devices/RFIDReadWrite.h"
#include "platform/CameraFrameSource.h"
#include "platform/SimulatedAsReaderSled.h"
#include "platform/SimulatedTecSuite.h"
#include "script/JSRfidReadWrite.h"

#include <QTemporaryDir>

#include <thread>

namespace {

// Scripts of this suite keep what their objects hand back in session values.
class ScriptDevices : public ScriptTest {
protected:
    void SetUp() override {
        ScriptTest::SetUp();
        // note() joins a listener's arguments with '|', so a tag "E1" with the data "E28011" is
        // kept as "E1|E28011". Each listener writes under a key of its own, which tells the tests
        // who was called. Listeners are registered by name, so these functions have to be globals
        // of the script.
        ASSERT_TRUE(
            load("function run(code) { var v = (0, eval)(code); return v === undefined ? 'undefined' : v; }"
                 "function note(key, args) { page.putSession(key, Array.prototype.join.call(args, '|')); }"
                 "function tid() { note('tid', arguments); return false; }"
                 "function written() { note('written', arguments); }"
                 "function failed() { note('failed', arguments); }"
                 "function older() { note('older', arguments); }"));
    }

    void TearDown() override {
        // The folder is set through a static call and would otherwise still be in force in the
        // next test.
        CameraFrameSource::usePictureFolder(QString());
        ScriptTest::TearDown();
    }

    static QString run(const QString& code) {
        const std::optional<QJSValue> value = call(QStringLiteral("run"), {code});
        return value ? value->toString() : QStringLiteral("<no result>");
    }

    // The native object behind the script object the expression gives.
    template <typename T> static T* nativeOf(const QString& code) {
        // The result is null when the expression gives no object of type T. The pointer is only
        // borrowed, so callers keep the object in a script global such as reader, where it stays
        // referenced.
        const std::optional<QJSValue> value = call(QStringLiteral("run"), {code});
        return value ? qobject_cast<T*>(value->toQObject()) : nullptr;
    }
};

TEST_F(ScriptDevices, EveryConstructorMakesItsObject) {
    const char* made[] = {
        "new CameraScanner(page)",   "new Option()",        "new JSUtils(page)", "new RFIDReadWrite()",
        "new SQLUtil(page, 'c.db')", "new HardCtrl()",      "new Gps(42)",       "new Text()",
        "new JSThread('any')",       "page.getGpsManager()"};
    for (const char* code : made) {
        SCOPED_TRACE(code);
        // new binds tighter than typeof, so the type of the finished object is asked for. An
        // unknown constructor throws and does not yield 'object'.
        EXPECT_EQ(run(QStringLiteral("typeof %1").arg(QLatin1String(code))), QStringLiteral("object"));
    }
}

TEST_F(ScriptDevices, GpsObjectsForwardToTheGpsService) {
    // The position texts carry a time before the colon, and the script is to receive them whole,
    // not just the number.
    globe()->gpsLat = QStringLiteral("20261214102900:35.5");
    globe()->gpsLng = QStringLiteral("20261214102900:139.25");
    globe()->gpsCourse = QStringLiteral("90.0");
    globe()->gpsSpeed = QStringLiteral("4.5");
    // Both ways to an object read the same service: the constructor's argument has no influence,
    // and the status is false since nothing has started yet.
    for (const char* made : {"new Gps('ignored')", "page.getGpsManager()"}) {
        SCOPED_TRACE(made);
        EXPECT_EQ(
            run(QStringLiteral("var g = %1; [g.getLatiude(), g.getLongitude(), g.getBearing(), g.getSpeed(), "
                               "g.getStatus()].join('|')")
                    .arg(QLatin1String(made))),
            QStringLiteral("20261214102900:35.5|20261214102900:139.25|90.0|4.5|false"));
    }
    // start() answers 0 when it starts the service and 1 when it is running already.
    EXPECT_EQ(run("gps = new Gps(); [gps.start(), gps.start(), gps.getStatus()].join('|')"),
              QStringLiteral("0|1|true"));
    run("gps.setMinTime(7); gps.setAccuracy(2)");
    // The setters pass through the service's own limits and choices, so the expectation is
    // computed with the same functions and not written as a fixed number.
    EXPECT_EQ(globe()->updateGPSTime.load(), GPSRecord::clampedUpdateSeconds(7));
    EXPECT_EQ(globe()->gpsAccuracy.get(), GPSRecord::accuracyForChoice(2).value_or(QString()));
    EXPECT_EQ(run("gps.stop(); gps.getStatus()"), QStringLiteral("false"));
}

// The script's memory read and write reach the sled with the configured password (a read only once
// the sled is bound), the sled's answer reaches the newest object's listener, and the TEC tag-ID
// write answers the suite's refusal while no reader is claimed.
TEST_F(ScriptDevices, ReaderCallsReachTheSledAndTheTecSuite) {
    RWFile::getInstance()->copyFile();
    // The password is hexadecimal text: "0000ABCD" has to reach the sled as the number 0xABCD.
    RWFile::getInstance()->writePropertiesToFile(QStringLiteral("rfid_access_password"),
                                                 QStringLiteral("0000ABCD"));
    SimulatedAsReaderSled* sled = SimulatedAsReaderSled::getInstance();
    // No sled is bound yet, so the read is turned down. It must not be stored for later either,
    // which the count of one read below confirms.
    EXPECT_EQ(
        run("reader = new RFIDReadWrite(); reader.setOnReadTidListener('tid'); reader.rfidRead('E200', 0)"),
        QStringLiteral("false"));
    // Plugging in comes first, then creatDevice() binds; from here on reads are accepted.
    sled->plug(true);
    RFIDReadWrite::getInstence()->creatDevice();
    EXPECT_EQ(run("[reader.rfidRead('E200', 0), reader.rfidWrite('E200', '3034')].join('|')"),
              QStringLiteral("true|true"));
    const SimulatedSledDeviceState state = sled->state();
    ASSERT_EQ(state.reads.size(), 1);
    EXPECT_EQ(state.reads[0].accessPassword, 0xABCDu);
    EXPECT_EQ(state.reads[0].bank, 2);
    // The script hands over hexadecimal text, and the sled gets bytes: 'E200' becomes the two
    // bytes e2 and 00.
    EXPECT_EQ(state.reads[0].epc, QByteArray::fromHex("e200"));
    ASSERT_EQ(state.writes.size(), 1);
    EXPECT_EQ(state.writes[0].accessPassword, 0xABCDu);
    EXPECT_EQ(state.writes[0].data, QByteArray::fromHex("3034"));

    ASSERT_FALSE(sled->sendMemory(QByteArray::fromHex("e28011")));
    EXPECT_TRUE(waitUntil([&] { return !session(QStringLiteral("tid")).isEmpty(); }));
    // The listener receives the tag in lower case and the memory content in upper case, although
    // the script asked for 'E200'.
    EXPECT_EQ(session(QStringLiteral("tid")), QStringLiteral("e200|E28011"));
    EXPECT_EQ(run("new HardCtrl().rfidWriteUII('E200', 'E201')"),
              QString::number(SimulatedTecSuite::notClaimed));
}

// The service calls back with the reader's data; a listener the script has not set is not called,
// and a call from a reader thread runs the listener on the main thread.
TEST_F(ScriptDevices, RfidCallbacksPassTheReaderDataToTheListeners) {
    // An older object with a listener of its own. The callbacks below go to the newer one, so
    // 'older' has to stay empty to the end.
    JSRfidReadWrite* old = nativeOf<JSRfidReadWrite>(
        "olderReader = new RFIDReadWrite(); olderReader.setOnReadTidListener('older'); olderReader");
    JSRfidReadWrite* reader =
        nativeOf<JSRfidReadWrite>("reader = new RFIDReadWrite(); reader.setOnReadTidListener('tid'); "
                                  "reader.setOnWriteEpcListener('written');"
                                  "reader");
    ASSERT_TRUE(old && reader);
    // No error listener is set at this point, so the call must pass without a trace.
    reader->jsErrorCallBack(QStringLiteral("E1"), QStringLiteral("no listener"));
    EXPECT_EQ(session(QStringLiteral("failed")), QString());

    run("reader.setOnErrorRecivedListener('failed')");
    std::thread worker([reader] {
        reader->jsReadTidCallBack(QStringLiteral("E1"), QStringLiteral("E28011"));
        reader->jsErrorCallBack(QStringLiteral("E1"), QStringLiteral("Memory overrun"));
    });
    // Waits before joining: the listeners run on the main thread, which has to keep handling
    // events while the worker's calls are under way. 'failed' belongs to the second of the two
    // calls, so the wait lasts until both are through.
    EXPECT_TRUE(waitUntil([&] { return !session(QStringLiteral("failed")).isEmpty(); }));
    worker.join();
    reader->jsWriteEpcCallBack(QStringLiteral("Write Success"));
    EXPECT_EQ(session(QStringLiteral("tid")), QStringLiteral("E1|E28011"));
    EXPECT_EQ(session(QStringLiteral("failed")), QStringLiteral("E1|Memory overrun"));
    EXPECT_EQ(session(QStringLiteral("written")), QStringLiteral("Write Success"));
    EXPECT_EQ(session(QStringLiteral("older")), QString());
}

TEST_F(ScriptDevices, CameraScannerOpensAndClosesTheReaderOfThePage) {
    // An empty picture folder: the reader never touches a real camera here.
    const QTemporaryDir pictures;
    CameraFrameSource::usePictureFolder(pictures.path());
    // Without a page there is no reader to open, so show() has no effect and the controller
    // agrees.
    EXPECT_EQ(run("var none = new CameraScanner(); none.show(); none.isShow()"), QStringLiteral("false"));
    EXPECT_FALSE(controller->jsCaremaISShow());
    // close() comes first on purpose: closing a reader that is not open must not hinder the show()
    // after it.
    EXPECT_EQ(run("camera = new CameraScanner(page); camera.close(); camera.show(); camera.isShow()"),
              QStringLiteral("true"));
    EXPECT_EQ(run("camera.jsPage === page"), QStringLiteral("true"));
    EXPECT_EQ(run("camera.close(); camera.isShow()"), QStringLiteral("true"))
        << "the reader closes 0.3 s later";
    // Polls the controller until the delayed close has happened; asking the script at once would
    // still give true.
    EXPECT_TRUE(waitUntil([&] { return !controller->jsCaremaISShow(); }));
    EXPECT_EQ(run("camera.isShow()"), QStringLiteral("false"));
}

// Functions given to execute run after the call that queued them, one after another in order; an
// exception in one alerts as any script call does and the rest still run.
TEST_F(ScriptDevices, ThreadObjectsRunTheirFunctionsLaterInOrder) {
    // Function a queues c while b is already waiting, so c comes last. b notes its step before it
    // throws, which gives queued,a,b,c.
    ASSERT_TRUE(
        load("var order = [];"
             "function step(n) { order.push(n); page.putSession('order', order.join()); }"
             "function a() { step('a'); worker.execute('c'); }"
             "function b() { step('b'); throw new Error('bad b'); }"
             "function c() { step('c'); }"
             "function start() { worker = new JSThread(new Date()); worker.execute('a'); worker.execute('b');"
             "  step('queued'); }"));
    call(QStringLiteral("start"));
    // Still only 'queued' right after the call: execute() puts a function in line and does not run
    // it itself.
    EXPECT_EQ(session(QStringLiteral("order")), QStringLiteral("queued"));
    EXPECT_TRUE(waitUntil([] { return session(QStringLiteral("order")) == QLatin1String("queued,a,b,c"); }));
    ASSERT_EQ(alertTexts().size(), 1);
    EXPECT_TRUE(alertTexts().first().contains(QStringLiteral("bad b,b")))
        << alertTexts().first().toStdString();
}

TEST_F(ScriptDevices, QueuedFunctionsRunInTheContextCurrentAfterAReload) {
    ASSERT_TRUE(load("function start() { new JSThread().execute('later'); }"));
    // The first script has no function called later. The name is looked up only when the step
    // runs, and by then the second load has supplied it.
    call(QStringLiteral("start"));
    ASSERT_TRUE(load("function later() { page.putSession('later', 'new page'); }"));
    EXPECT_TRUE(waitUntil([] { return session(QStringLiteral("later")) == QLatin1String("new page"); }));
}

} // namespace
