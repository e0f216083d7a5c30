/*
 * Keeps the current position in Globe as texts and a formatted record, and reports it to the
 * server at an interval. One timer refreshes the position feed, and the feed's handlers write what
 * arrives into Globe. A second timer builds a record from those texts and, by GPSSendRule's
 * choice, stores it in a file, stores it and sends the file's records, or sends it directly. Two
 * flags remember which kind of send is out, so that gpsDataOperation can settle it afterwards. The
 * update timer must run before the send timer, and stopGPS ends both.
 */
#include "devices/GPSModel.h"

#include "core/Globe.h"
#include "core/Logging.h"
#include "core/MainThread.h"
#include "core/RWFile.h"
#include "devices/GPSRecord.h"
#include "devices/GPSSendRule.h"
#include "pagelink/BatchRstService.h"
#include "pagelink/RequestFlow.h"
#include "pagelink/TCPSocketClient.h"

#include <QDateTime>
#include <QTimer>

namespace {

const QString gpsFile = QStringLiteral("gps.data");
const QString gpsFolder = QStringLiteral("GPS");

void noteIfLost(bool stored, const QString& record) {
    if (!stored)
        qCWarning(lcDevices) << "a GPS report could not be stored and is lost:" << record;
}

void storeRecord(const QString& record) {
    noteIfLost(RWFile::getInstance()->writeDataToFile(record, gpsFile, gpsFolder), record);
}

GPSTexts textsInGlobe() {
    const Globe* g = Globe::getInstall();
    return {g->gpsLat, g->gpsLng, g->gpsSpeed, g->gpsCourse, g->gpsAcc};
}

// Gathers the facts in one place so that the choice itself stays in GPSSendRule and depends on
// nothing but these values.
GPSSendConditions sendConditions(bool fileEmpty) {
    const Globe* g = Globe::getInstall();
    return {.fileEmpty = fileEmpty,
            .online = g->isOnLine,
            .messageShown = RequestFlow::messageShown(),
            .cacheDialogShown = g->isShowCacheDialog,
            .requestInFlight = g->isCommit,
            .batchRecordsWaiting = !BatchRstService::getInstall()->isEmpty(),
            .terminalHasSI = !g->si.get().isEmpty()};
}

// Moving a timer's next fire is a restart with its interval; a 0 s interval keeps it still.
void restartTimer(QTimer* timer, int seconds) {
    // Each tick passes the present setting, so an interval changed from 60 to 30 s holds from the
    // next tick on, as start(30000).
    if (timer && seconds != 0)
        timer->start(seconds * 1000);
}

} // namespace

GPSModel* GPSModel::getInstall() {
    return ProcessInstance<GPSModel>::get();
}

GPSModel::GPSModel()
    : makeSource_(GPSPositionFeed::systemSource()),
      storedSender_([] { GPSModel::getInstall()->sendGPSJob(); }) {}

GPSModel::~GPSModel() = default;

// A feed that already exists keeps its source; the new factory counts when updateGPSInfo next
// makes a feed, after stopGPS has dropped the old one.
void GPSModel::usePositionSource(GPSPositionFeed::SourceFactory makeSource) {
    makeSource_ = std::move(makeSource);
}

// A repeating timer of the interval; with 0 s it exists but never fires, which would be without pause.
std::unique_ptr<QTimer> GPSModel::repeatingTimer(int seconds, void (GPSModel::*tick)()) {
    auto timer = std::make_unique<QTimer>();
    // The timer is its own context object, so the connection ends with it.
    QObject::connect(timer.get(), &QTimer::timeout, timer.get(), [this, tick] { (this->*tick)(); });
    if (seconds > 0)
        timer->start(seconds * 1000);
    else
        qCInfo(lcDevices) << "GPS interval of 0 s: the timer is off";
    return timer;
}

void GPSModel::startUpdateGpsTimer() {
    Globe* globe = Globe::getInstall();
    if (globe->isStartedUpdateGPS)
        return;
    // The first update is made at once, because the timer's first tick comes only after a whole
    // interval.
    updateGPSInfo();
    updateTimer_ = repeatingTimer(globe->updateGPSTime, &GPSModel::updateGPSinMainThread);
    // Globe only watches the timer; this model owns it.
    globe->gpsUpdateTimer = QPointer<QTimer>(updateTimer_.get());
    globe->isStartedUpdateGPS = true;
}

void GPSModel::updateGPSinMainThread() {
    restartTimer(updateTimer_.get(), Globe::getInstall()->updateGPSTime);
    runOnMain([] { GPSModel::getInstall()->updateGPSInfo(); });
}

void GPSModel::updateGPSInfo() {
    Globe* globe = Globe::getInstall();
    // No position since the last update means the formatted record must not pass for a fresh one.
    // The single texts in Globe stay as they were. The flag is then cleared, so the next round
    // needs a position of its own.
    if (!isCompleteGetGPSInfo)
        globe->gpsFmtData = GPSRecord::recordWithoutPosition(QDateTime::currentDateTime());
    isCompleteGetGPSInfo = false;
    if (!localManger) {
        localManger = std::make_unique<GPSPositionFeed>(
            makeSource_, GPSPositionFeed::Handlers{[this](const QGeoPositionInfo& p) { locationUpdated(p); },
                                                   [this](qreal azimuth) { headingUpdated(azimuth); }});
        // A new feed gets its accuracy before it starts; a running one takes over a changed
        // setting at each update.
        setGPSAccuracyValue();
        localManger->startUpdates();
    } else {
        setGPSAccuracyValue();
    }
    localManger->startHeadingUpdates();
}

void GPSModel::setGPSAccuracyValue() {
    if (localManger)
        localManger->applyAccuracy(Globe::getInstall()->gpsAccuracy);
}

void GPSModel::locationUpdated(const QGeoPositionInfo& position) {
    Globe* globe = Globe::getInstall();
    isCompleteGetGPSInfo = true;
    const GPSTexts texts = GPSRecord::textsOf(position, globe->gpsAccuracy);
    globe->gpsLat = texts.lat;
    globe->gpsLng = texts.lng;
    globe->gpsSpeed = texts.speed;
    globe->gpsCourse = texts.course;
    globe->gpsAcc = texts.acc;
    globe->gpsFmtData = GPSRecord::record(texts, QDateTime::currentDateTime());
}

void GPSModel::headingUpdated(qreal azimuth) {
    // Heading and position both write the course, so the later one stands. The formatted record is
    // left alone, but sendGps builds its own from the texts and so picks up the heading.
    Globe::getInstall()->gpsCourse = GPSRecord::headingText(azimuth);
}

void GPSModel::startSendGpsTimer() {
    Globe* globe = Globe::getInstall();
    if (globe->gpsSendTimer.get())
        return;
    // Sending relies on the texts the updates fill, so the updates are started first if need be.
    if (!globe->isStartedUpdateGPS)
        startUpdateGpsTimer();
    if (globe->isStartedSendGPS)
        return;
    sendTimer = repeatingTimer(globe->sendGPSTime, &GPSModel::sendGps);
    globe->gpsSendTimer = QPointer<QTimer>(sendTimer.get());
    globe->isStartedSendGPS = true;
}

void GPSModel::sendGps() {
    Globe* globe = Globe::getInstall();
    restartTimer(sendTimer.get(), globe->sendGPSTime);
    // The timer keeps ticking while automatic sending is off, so switching it on needs no new
    // timer.
    if (!globe->isAutoSentGps)
        return;
    // Must precede the test for emptiness: records already answered would otherwise make the file
    // look as if reports were still waiting.
    RWFile::getInstance()->removeAnsweredGpsRecords();
    const bool fileEmpty = RWFile::fileIsEmptyAtPath(gpsFile, gpsFolder);
    const QString record = GPSRecord::record(textsInGlobe(), QDateTime::currentDateTime());
    globe->gpsFmtData = record;
    switch (GPSSendRule::choose(sendConditions(fileEmpty))) {
    case GPSSendChoice::Store:
        storeRecord(record);
        break;
    case GPSSendChoice::StoreAndSendStored:
        // The new record joins the file before the file is sent, so it goes out with the waiting
        // ones instead of ahead of them.
        storeRecord(record);
        globe->isJustPageJump = true;
        runOnMain([] { GPSModel::getInstall()->sendGPSDataFromFileUtilFileEmpty(); });
        break;
    case GPSSendChoice::SendNow:
        isSendNormal = true;
        sendAutoGPSJob();
        break;
    }
}

void GPSModel::sendAutoGPSJob() {
    Globe* globe = Globe::getInstall();
    globe->isJustPageJump = true;
    // A copy is kept because gpsFmtData may be overwritten by the next update while this report is
    // out; gpsDataOperation needs the record as it was sent.
    directRecord_ = globe->gpsFmtData;
    TCPSocketClient* link = TCPSocketClient::getInstall();
    const QString request = link->setGPSRequestUrl(globe->gpsRequestUrl, directRecord_);
    RequestFlow::gpsReportHandedIn();
    link->sendDataToServer(request);
}

void GPSModel::sendGPSDataFromFileUtilFileEmpty() {
    if (!isMainThread()) {
        runOnMain([] { GPSModel::getInstall()->sendGPSDataFromFileUtilFileEmpty(); });
        return;
    }
    storedSender_.start();
}

// A send that did not go out leaves nothing to remove: a later answer must not take a record that
// was never sent.
void GPSModel::sendGPSJob() {
    Globe* globe = Globe::getInstall();
    // Another request is out, so the stored records stay untouched for a later attempt.
    if (globe->isCommit)
        return;
    globe->isSendingGpsInBackgroud = true;
    isSendInFile = true;
    RWFile::getInstance()->readDataFromFile(gpsFile, gpsFolder);
    if (!globe->isSendGPS)
        isSendInFile = false;
}

void GPSModel::gpsDataOperation() {
    if (isSendNormal) {
        // The reports made while it was out were stored behind it.
        if (!Globe::getInstall()->isGPSEffict)
            noteIfLost(RWFile::getInstance()->writeGpsRecordFirst(directRecord_), directRecord_);
        isSendNormal = false;
    }
    // Only a send from the file may change the file's records here, which is why sendGPSJob takes
    // the flag back when nothing went out.
    if (isSendInFile) {
        RWFile::getInstance()->gpsFileDataOperation();
        isSendInFile = false;
    }
}

void GPSModel::stopGPS() {
    if (localManger)
        localManger->stopUpdates();
    // Without an update timer there is nothing more to undo, and isAutoSentGps keeps its value.
    if (!updateTimer_)
        return;
    Globe* globe = Globe::getInstall();
    globe->isAutoSentGps = false;
    updateTimer_.reset();
    sendTimer.reset();
    globe->gpsUpdateTimer = QPointer<QTimer>();
    globe->gpsSendTimer = QPointer<QTimer>();
    // Both marks must fall together with the timers, or the start methods would return without
    // making new ones.
    globe->isStartedUpdateGPS = false;
    globe->isStartedSendGPS = false;
    localManger.reset();
}

QTimer* GPSModel::updateTimer() const {
    return updateTimer_.get();
}

QString GPSModel::jsGetGpsLatiude() const {
    return Globe::getInstall()->gpsLat;
}

QString GPSModel::jsGetGpsLongitude() const {
    return Globe::getInstall()->gpsLng;
}

QString GPSModel::jsGetGpsBearing() const {
    return Globe::getInstall()->gpsCourse;
}

float GPSModel::jsGetGpsSpeed() const {
    // An empty or unreadable speed text gives 0.
    return Globe::getInstall()->gpsSpeed.get().toFloat();
}

bool GPSModel::jsGetGpsStatus() const {
    return Globe::getInstall()->isStartedUpdateGPS;
}

void GPSModel::jsSetGpsAccuracy(int choice) {
    const std::optional<QString> accuracy = GPSRecord::accuracyForChoice(choice);
    // A choice without an accuracy changes nothing.
    if (!accuracy)
        return;
    Globe::getInstall()->gpsAccuracy = *accuracy;
    setGPSAccuracyValue();
}

void GPSModel::jsSetGpsMinTime(int seconds) {
    // The stop is needed because startUpdateGpsTimer returns at once while updates are marked as
    // started. It ends automatic sending too, and only the updates are started again here.
    stopGPS();
    Globe::getInstall()->updateGPSTime = GPSRecord::clampedUpdateSeconds(seconds);
    startUpdateGpsTimer();
}

int GPSModel::jsStartGps() {
    // Answers 1 when the updates were already running and 0 when this call started them.
    if (Globe::getInstall()->isStartedUpdateGPS)
        return 1;
    startUpdateGpsTimer();
    return 0;
}

void GPSModel::jsStopGps() {
    stopGPS();
}
