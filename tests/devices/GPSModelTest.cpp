/*
 * Follows a position through the GPS model: from a position source into Globe's texts, into a
 * one-line record, and on to a server or the file gps.data. An update timer makes the records and
 * a send timer sends them; intervals of an hour keep both from firing, so tests cause each step by
 * a direct call. The model and Globe are shared instances, and Globe's flags tell what is running
 * or in flight. The sending tests add a loopback server whose answer, a page or a message, decides
 * whether a record counts as delivered.
 */
#include "EventWait.h"
#include "LoopbackPageServer.h"
#include "NmeaLog.h"
#include "PageStreamBuilder.h"

#include "core/DataRoot.h"
#include "core/Globe.h"
#include "core/RWFile.h"
#include "devices/GPSModel.h"
#include "pagelink/SettingEntity.h"
#include "script/Setting.h"

#include <QCompass>
#include <QDir>
#include <QFile>
#include <QGeoCoordinate>
#include <QRegularExpression>
#include <QSensorBackend>
#include <QSensorManager>
#include <QTcpServer>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// A position source that delivers what the test gives it.
class FakeSource : public QGeoPositionInfoSource {
public:
    FakeSource() : QGeoPositionInfoSource(nullptr) {}
    QGeoPositionInfo lastKnownPosition(bool) const override { return {}; }
    PositioningMethods supportedPositioningMethods() const override { return AllPositioningMethods; }
    int minimumUpdateInterval() const override { return 0; }
    Error error() const override { return NoError; }
    // Starting only notes that the model asked for updates; positions come solely from deliver.
    void startUpdates() override { running = true; }
    void stopUpdates() override { running = false; }
    void requestUpdate(int) override {}

    // Qt gives ground speed in metres per second and direction in degrees. The signal is handled
    // before this returns, so tests can look at Globe's texts right away.
    void deliver(double lat, double lng, double speed, double course) {
        QGeoPositionInfo position(QGeoCoordinate(lat, lng), QDateTime::currentDateTime());
        position.setAttribute(QGeoPositionInfo::GroundSpeed, speed);
        position.setAttribute(QGeoPositionInfo::Direction, course);
        emit positionUpdated(position);
    }

    bool running = false;
};

// A compass whose readings the test sets.
class FakeCompass : public QSensorBackend {
public:
    // Passing null makes the backend create and own the reading; the pointer kept here is only for
    // changing it.
    explicit FakeCompass(QSensor* sensor)
        : QSensorBackend(sensor), reading_(setReading<QCompassReading>(nullptr)) {
        addDataRate(1, 50);
    }
    void start() override { current = this; }
    void stop() override {}
    // The timestamp moves on with every turn so that each one counts as a new reading, and
    // newReadingAvailable then publishes it to the sensor.
    void turnTo(qreal azimuth) {
        reading_->setAzimuth(azimuth);
        reading_->setTimestamp(reading_->timestamp() + 1);
        newReadingAvailable();
    }

    // The sensor gets its backend through the factory, so a test has no other way to reach it. It
    // is set on start, which also lets the test see that the compass was started.
    static inline FakeCompass* current = nullptr;

private:
    QCompassReading* reading_;
};

class FakeCompassFactory : public QSensorBackendFactory {
public:
    QSensorBackend* createBackend(QSensor* sensor) override { return new FakeCompass(sensor); }
};

const QByteArray fakeCompassId = "tarvo.test.compass";

// A missing file and an empty one both give an empty string, so tests need not care whether the
// file was ever made.
std::string gpsData() {
    QFile file(DataRoot::documentsFolder(QStringLiteral("GPS")) + QStringLiteral("/gps.data"));
    return file.open(QIODevice::ReadOnly) ? file.readAll().toStdString() : std::string();
}

// Opening with WriteOnly cuts the file down to nothing first, so an empty content clears the
// stored records.
void writeGpsData(const QString& content) {
    QDir().mkpath(DataRoot::documentsFolder(QStringLiteral("GPS")));
    QFile file(DataRoot::documentsFolder(QStringLiteral("GPS")) + QStringLiteral("/gps.data"));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(content.toUtf8());
}

QByteArray answerPage() {
    TextEntity text;
    text.value = QStringLiteral("OK");
    return PageStreamBuilder().header(XMLEntity()).add(text).data();
}

// The server does answer with this, but the sender treats a message as a failure and keeps the
// record.
QByteArray messagePage() {
    return PageStreamBuilder().header(XMLEntity()).message("GPS refused").data();
}

const QRegularExpression tokyoRecord(
    QStringLiteral("^(\\d{14}):035\\.5000000000000,\\1:139\\.2500000000000,009\\.00,090\\.00,100$"));

class GPSModelTest : public ::testing::Test {
protected:
    void SetUp() override {
        globe = Globe::getInstall();
        model = GPSModel::getInstall();
        // The model calls this when it needs a source and then owns the result. The plain pointer
        // kept in source lets the test deliver positions; it is null until updates have been
        // started.
        model->usePositionSource([this] {
            auto made = std::make_unique<FakeSource>();
            source = made.get();
            return made;
        });
        globe->gpsAccuracy = QStringLiteral("100");
        // In seconds. An hour is far longer than a test runs, so neither timer fires by itself.
        globe->updateGPSTime = 3600;
        globe->sendGPSTime = 3600;
    }

    Globe* globe = nullptr;
    GPSModel* model = nullptr;
    FakeSource* source = nullptr;
};

TEST_F(GPSModelTest, APositionFillsTheTextsAndTheRecord) {
    model->startUpdateGpsTimer();
    ASSERT_TRUE(source);
    EXPECT_TRUE(source->running);
    source->deliver(35.5, 139.25, 2.5, 90);
    EXPECT_EQ(globe->gpsLat.get(), "035.5000000000000");
    EXPECT_EQ(globe->gpsLng.get(), "139.2500000000000");
    EXPECT_EQ(globe->gpsSpeed.get(), "009.00");
    EXPECT_EQ(globe->gpsCourse.get(), "090.00");
    EXPECT_EQ(globe->gpsAcc.get(), "100");
    EXPECT_TRUE(tokyoRecord.match(globe->gpsFmtData.get()).hasMatch())
        << globe->gpsFmtData.get().toStdString();
    EXPECT_EQ(model->jsGetGpsLatiude(), "035.5000000000000");
    EXPECT_EQ(model->jsGetGpsLongitude(), "139.2500000000000");
    EXPECT_EQ(model->jsGetGpsBearing(), "090.00");
    EXPECT_FLOAT_EQ(model->jsGetGpsSpeed(), 9.0f);
}

TEST_F(GPSModelTest, AnUpdateTickWithoutAPositionMakesTheRecordWithoutOne) {
    model->startUpdateGpsTimer();
    source->deliver(35.5, 139.25, 2.5, 90);
    model->jsSetGpsMinTime(60); // a new update tick; the position came before the previous one
    EXPECT_TRUE(tokyoRecord.match(globe->gpsFmtData.get()).hasMatch());
    // Each call makes a record at once. The first still finds the delivered position; this one
    // finds nothing new since then and writes zeros in place of the old coordinates.
    model->jsSetGpsMinTime(60); // no position since
    EXPECT_TRUE(QRegularExpression(QStringLiteral("^(\\d{14}):0,\\1:0,0\\.00,0\\.00,0\\.00$"))
                    .match(globe->gpsFmtData.get())
                    .hasMatch())
        << globe->gpsFmtData.get().toStdString();
    EXPECT_EQ(globe->gpsLat.get(), "035.5000000000000") << "the last known texts stay for the send tick";
}

TEST_F(GPSModelTest, CompassHeadingsReplaceTheCourse) {
    // Qt keeps a pointer to the factory, so it must outlive the registration.
    static FakeCompassFactory factory;
    QSensorManager::registerBackend(QCompass::sensorType, fakeCompassId, &factory);
    // Has to come before the updates are started, because that is when the model creates its
    // compass.
    QSensorManager::setDefaultBackend(QCompass::sensorType, fakeCompassId);
    FakeCompass::current = nullptr;
    model->startUpdateGpsTimer();
    ASSERT_TRUE(FakeCompass::current);
    source->deliver(35.5, 139.25, 2.5, 90);
    FakeCompass::current->turnTo(271.5);
    // A heading is written without padding, unlike a course from the position source: 271.5, not
    // 271.50.
    EXPECT_EQ(globe->gpsCourse.get(), "271.5");
    // GPS is stopped while the backend type is still registered, then the type is removed so that
    // later tests do not get the fake compass.
    model->stopGPS();
    QSensorManager::unregisterBackend(QCompass::sensorType, fakeCompassId);
}

TEST_F(GPSModelTest, RecordedNmeaPositionsArriveAndBrokenLinesAreSkipped) {
    QTemporaryDir folder;
    const QString log = folder.filePath(QStringLiteral("drive.nmea"));
    // NMEA gives speed in knots: 4.860 x 1.852 is just over 9.00 km/h, so the same record pattern
    // fits as for the fake source.
    const NmeaFix fix{QDateTime(QDate(2026, 1, 2), QTime(3, 4, 5), Qt::UTC), 35.5, 139.25, 4.860, 90.0};
    QByteArray broken = NmeaLog::rmc(fix);
    broken[10] = '9'; // the checksum no longer fits
    // The three bad lines stand before the good ones, so a record can appear only if the reader
    // gets past all of them.
    ASSERT_TRUE(
        NmeaLog::write(log, QList<QByteArray>{"garbage without a dollar\r\n", broken, "$GPXXX,1,2*00\r\n"} +
                                NmeaLog::standingFixes(fix, 3)));
    model->usePositionSource(GPSPositionFeed::nmeaLog(log));
    model->startUpdateGpsTimer();
    // The log is read while events run, so unlike with the fake source the first record has to be
    // waited for.
    ASSERT_TRUE(waitUntil([&] { return !globe->gpsFmtData.get().isEmpty(); }));
    EXPECT_TRUE(tokyoRecord.match(globe->gpsFmtData.get()).hasMatch())
        << globe->gpsFmtData.get().toStdString();
}

TEST_F(GPSModelTest, WithoutASourceRecordsCarryZeroTextsAndTheFolderIsMadeAgain) {
    // Stands for a device without any position source: the model has to cope with a null result.
    model->usePositionSource([] { return std::unique_ptr<QGeoPositionInfoSource>(); });
    globe->isAutoSentGps = true;
    globe->isOnLine = false;
    model->startSendGpsTimer();
    // The folder is removed after the start, so sendGps itself has to make it again. Being offline
    // it sends nothing and stores the record, ended by a line break.
    QDir(DataRoot::documentsFolder(QStringLiteral("GPS"))).removeRecursively();
    model->sendGps();
    EXPECT_TRUE(QRegularExpression(QStringLiteral("^(\\d{14}):0,\\1:0,0\\.00,0\\.00,0\\.00\\r\\n$"))
                    .match(QString::fromStdString(gpsData()))
                    .hasMatch())
        << gpsData();
}

TEST_F(GPSModelTest, SendingStartsOnceAndStopStopsBothTimersAndSending) {
    globe->isAutoSentGps = true;
    model->startSendGpsTimer();
    QTimer* sendTimer = globe->gpsSendTimer.get();
    ASSERT_TRUE(sendTimer);
    // Starting the sending also starts the updates, so there is always something to send.
    EXPECT_TRUE(globe->isStartedUpdateGPS);
    EXPECT_EQ(model->updateTimer(), globe->gpsUpdateTimer.get().data());
    EXPECT_EQ(sendTimer->interval(), 3600 * 1000);
    model->startSendGpsTimer();
    // The second start must keep the running timer: a new one would begin its interval again.
    EXPECT_EQ(globe->gpsSendTimer.get().data(), sendTimer);
    model->stopGPS();
    EXPECT_FALSE(globe->isAutoSentGps);
    EXPECT_FALSE(globe->gpsSendTimer.get());
    EXPECT_FALSE(globe->gpsUpdateTimer.get());
    EXPECT_FALSE(model->updateTimer());
    EXPECT_FALSE(globe->isStartedUpdateGPS);
    EXPECT_FALSE(globe->isStartedSendGPS);
}

TEST_F(GPSModelTest, AZeroIntervalStartsNoRepeatingTimer) {
    globe->updateGPSTime = 0;
    model->startUpdateGpsTimer();
    ASSERT_TRUE(model->updateTimer());
    // A QTimer with interval 0 would fire on every pass of the event loop, so for 0 the timer
    // exists but is never started.
    EXPECT_FALSE(model->updateTimer()->isActive());
    EXPECT_TRUE(globe->isStartedUpdateGPS);
    EXPECT_TRUE(source->running) << "the first position is still taken";
}

TEST_F(GPSModelTest, ScriptAccessorsKeepTheirRules) {
    // The result is 0 when the call starts GPS and 1 when it was already running.
    EXPECT_EQ(model->jsStartGps(), 0);
    EXPECT_TRUE(model->jsGetGpsStatus());
    EXPECT_EQ(model->jsStartGps(), 1);
    // The interval is held between 10 and 3600 seconds: 5 is raised to 10, 7200 is cut to 3600,
    // and 120 is kept.
    const struct { int asked, seconds; } intervals[] = {{5, 10}, {7200, 3600}, {120, 120}};
    for (const auto& c : intervals) {
        model->jsSetGpsMinTime(c.asked);
        EXPECT_EQ(globe->updateGPSTime, c.seconds) << c.asked;
        ASSERT_TRUE(model->updateTimer());
        EXPECT_EQ(model->updateTimer()->interval(), c.seconds * 1000) << c.asked;
    }
    const struct {
        int choice;
        QString accuracy;
    } accuracies[] = {{1, "10"}, {3, "10"}, {2, "100"}, {0, "100"}};
    for (const auto& c : accuracies) {
        model->jsSetGpsAccuracy(c.choice);
        EXPECT_EQ(globe->gpsAccuracy.get(), c.accuracy) << c.choice;
    }
    model->jsStopGps();
    EXPECT_FALSE(model->jsGetGpsStatus());
}

TEST_F(GPSModelTest, ANewUpdateIntervalFromAScriptSwitchesSendingOff) {
    globe->isAutoSentGps = true;
    model->startSendGpsTimer();
    // Setting the interval stops everything and then starts only the updates again, so sending
    // stays off until it is switched on anew.
    model->jsSetGpsMinTime(5);
    EXPECT_TRUE(globe->isStartedUpdateGPS);
    EXPECT_FALSE(globe->isAutoSentGps);
    EXPECT_FALSE(globe->gpsSendTimer.get());
    EXPECT_FALSE(globe->isStartedSendGPS);
}

TEST_F(GPSModelTest, TheSendTimeSettingStartsAndStopsTheService) {
    const auto runJob = [](const QString& value) {
        auto entity = std::make_shared<SettingEntity>();
        entity->name = QStringLiteral("GPS_SENDTIME");
        entity->value = value;
        // The constructor carries out the setting; the object is not needed afterwards.
        Setting setting(entity);
    };
    RWFile::getInstance()->copyFile();
    // The value holds two intervals in seconds, sending first and updating second: 20:10 gives
    // timers of 20000 and 10000 ms. A send interval of 0 switches sending off.
    runJob(QStringLiteral("20:10"));
    ASSERT_TRUE(globe->gpsSendTimer.get());
    EXPECT_EQ(globe->gpsSendTimer.get()->interval(), 20 * 1000);
    ASSERT_TRUE(model->updateTimer());
    EXPECT_EQ(model->updateTimer()->interval(), 10 * 1000);
    EXPECT_TRUE(source->running);
    EXPECT_TRUE(globe->isAutoSentGps);
    runJob(QStringLiteral("0:10"));
    EXPECT_FALSE(globe->isAutoSentGps);
    EXPECT_FALSE(globe->gpsSendTimer.get());
}

// The send tick and the answers, against a server on loopback.
class GPSSendingTest : public GPSModelTest {
protected:
    void SetUp() override {
        // Comes first because it sets the model, Globe and the source factory that the lines below
        // use.
        GPSModelTest::SetUp();
        RWFile::getInstance()->copyFile();
        RWFile::getInstance()->writePropertiesToFile(QStringLiteral("GPS_SendServiceStatus"),
                                                     QStringLiteral("1"));
        globe->ip = QStringLiteral("127.0.0.1");
        globe->timeout = 3;
        // A started terminal: reports go out under its SI.
        globe->si = QStringLiteral("0001");
        globe->isOnLine = true;
        globe->isAutoSentGps = true;
        globe->gpsRequestUrl = QStringLiteral("gps.do");
        model->startUpdateGpsTimer();
        // Makes a full record before any test sends one.
        source->deliver(35.5, 139.25, 2.5, 90);
    }

    void serve(const QByteArray& page) {
        server = std::make_unique<LoopbackPageServer>(page);
        // Every server has its own port, so Globe must be given the new one each time the page is
        // changed.
        globe->port = server->port();
    }

    // A report is over only when both flags are down: the link is no longer busy and no GPS report
    // is in flight.
    bool settled() {
        return waitUntil([&] { return !globe->isCommit && !globe->isSendGPS; });
    }

    std::unique_ptr<LoopbackPageServer> server;
};

TEST_F(GPSSendingTest, ADirectSendAnsweredWithAPageStoresNothing) {
    serve(answerPage());
    model->sendGps();
    EXPECT_TRUE(globe->isSendGPS);
    ASSERT_TRUE(settled());
    EXPECT_TRUE(gpsData().empty());
}

// Whether the send timer runs decides how the link marks a failed report; either way the record
// that went out is kept, not the one made in between.
TEST_F(GPSSendingTest, AFailedDirectSendStoresTheRecordItSent) {
    const struct {
        const char* name;
        bool sendTimer;
        bool serverListens;
    } cases[] = {
        {"message page, no send timer", false, true},
        {"message page, send timer", true, true},
        {"no server", false, false},
    };
    for (const auto& c : cases) {
        // Each case starts with an empty file, so the final comparison sees only what that case
        // stored.
        writeGpsData({});
        serve(messagePage());
        if (!c.serverListens) {
            QTcpServer probe;
            // Listening without a port number takes a free one. The probe closes at the end of
            // this block, so a connection to that port finds no listener.
            probe.listen(QHostAddress::LocalHost);
            globe->port = probe.serverPort();
        }
        if (c.sendTimer)
            model->startSendGpsTimer();
        // The answer of an earlier round may have raised the message flag or ended the online
        // state, so both are set again before sending.
        globe->hasMessage = false;
        globe->isOnLine = true;
        model->sendGps();
        const QString sent = globe->gpsFmtData;
        // Imitates an update tick during the request. If the failure handler stored Globe's
        // current text instead of the one it had sent, this sentence would end up in the file.
        globe->gpsFmtData = QStringLiteral("made while the report was in flight");
        ASSERT_TRUE(settled()) << c.name;
        EXPECT_EQ(gpsData(), sent.toStdString() + "\r\n") << c.name;
    }
}

TEST_F(GPSSendingTest, StoredRecordsLeaveTheFileOnlyAfterAPage) {
    const std::string stored = "A\r\nB\r\n";
    writeGpsData(QString::fromStdString(stored));
    serve(messagePage());
    model->sendGPSDataFromFileUtilFileEmpty();
    EXPECT_TRUE(globe->isGpsThreadStarted);
    ASSERT_TRUE(settled());
    // The sender takes records from the front and removes one only after it was delivered, so A is
    // still there and B was never tried.
    EXPECT_EQ(gpsData(), stored) << "a message leaves the record first in the file";

    // Another request is answered with a page: stored sends may go again.
    serve(answerPage());
    globe->hasMessage = false;
    // The sender is still marked as started, so no new call is needed: raising this flag lets it
    // go on, now against a server that answers with a page.
    globe->isGPSEffict = true;
    // Both records must go, A and then B, and the sender must end by itself once the file is
    // empty.
    ASSERT_TRUE(waitUntil([&] { return gpsData().empty() && !globe->isGpsThreadStarted; })) << gpsData();
}

// A page request being built holds the stored record back; the answer to a later report must not
// take that record out of the file.
TEST_F(GPSSendingTest, ARecordThatDidNotGoOutIsNotTakenByALaterAnswer) {
    const std::string stored = "A\r\n";
    writeGpsData(QString::fromStdString(stored));
    serve(answerPage());
    // Marks a page request as being built, which makes the sender hold back although it was asked
    // to start.
    globe->isSendCommenRequest = true;
    model->sendGPSDataFromFileUtilFileEmpty();
    EXPECT_FALSE(globe->isSendGPS);
    globe->isGPSEffict = true;
    // Plays the part of the later answer. Since no stored record is in flight, it must not remove
    // A from the file.
    model->gpsDataOperation();
    EXPECT_EQ(gpsData(), stored);
}

TEST_F(GPSSendingTest, GoingOfflineEndsTheSenderAndKeepsTheRecords) {
    const std::string stored = "A\r\nB\r\n";
    writeGpsData(QString::fromStdString(stored));
    // This server would accept every record, so the unchanged file shows that nothing was sent
    // while offline.
    serve(answerPage());
    globe->isOnLine = false;
    model->sendGPSDataFromFileUtilFileEmpty();
    EXPECT_FALSE(globe->isGpsThreadStarted);
    EXPECT_EQ(gpsData(), stored);
}

} // namespace
