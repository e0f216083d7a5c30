/*
 * Drains the stored GPS records with a repeating timer. Starting claims a flag in Globe, checks
 * the configuration and takes the first step; each step then ends the run, waits for the link or
 * hands over one send. Every way out after the claim goes through end(), which releases the flag
 * so that a later start can work.
 */
#include "devices/GPSStoredSender.h"

#include "core/Globe.h"
#include "core/Logging.h"
#include "core/RWFile.h"
#include "pagelink/BatchRstService.h"
#include "pagelink/RequestFlow.h"

namespace {

bool gpsFileEmpty() {
    return RWFile::fileIsEmptyAtPath(QStringLiteral("gps.data"), QStringLiteral("GPS"));
}

} // namespace

GPSStoredSender::GPSStoredSender(std::function<void()> sendOne) : sendOne_(std::move(sendOne)) {
    timer_.setInterval(stepMilliseconds);
    QObject::connect(&timer_, &QTimer::timeout, [this] { step(); });
}

void GPSStoredSender::start() {
    Globe* globe = Globe::getInstall();
    if (timer_.isActive() || globe->isGpsThreadStarted || !globe->isAutoSentGps)
        return;
    globe->isGpsThreadStarted = true;
    RequestFlow::gpsSenderStarted();
    fileWasEmpty_ = gpsFileEmpty();
    const QVariant status =
        RWFile::getInstance()->readSiglePropertiesFromFile(QStringLiteral("GPS_SendServiceStatus"));
    if (status.toString() != QLatin1String("1")) {
        qCInfo(lcDevices) << "GPS sending is off in the configuration; stored records stay";
        end();
        return;
    }
    // The timer must run before step(), which may end the run and stop it; in the other order it
    // would keep ticking with the flags already cleared.
    timer_.start();
    step();
}

bool GPSStoredSender::isRunning() const {
    return timer_.isActive();
}

void GPSStoredSender::step() {
    const Globe* globe = Globe::getInstall();
    // Without a terminal SI the records wait as they do offline; the start that creates one sends them.
    // Stored batch records go first: the answer to the last of them starts the sending again.
    if (fileWasEmpty_ || !globe->isAutoSentGps || !globe->isOnLine || globe->si.get().isEmpty() ||
        !BatchRstService::getInstall()->isEmpty()) {
        end();
        return;
    }
    // A busy link only skips this tick; the timer goes on and tries again 300 ms later.
    if (RequestFlow::messageShown() || globe->isShowCacheDialog || globe->isCommit)
        return;
    // The result is judged at the next tick, so a step that finds the file empty still calls
    // sendOne_ once.
    fileWasEmpty_ = gpsFileEmpty();
    sendOne_();
}

void GPSStoredSender::end() {
    timer_.stop();
    Globe* globe = Globe::getInstall();
    globe->isSendingGpsInBackgroud = false;
    globe->isGpsThreadStarted = false;
}
