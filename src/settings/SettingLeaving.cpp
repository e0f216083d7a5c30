/*
 * Brings the running terminal into line with what the settings screens stored. Stored values are
 * compared with those in Globe, which holds the ones in use; for the GPS timers, flags in Globe
 * decide whether one is started anew. The start request uses Globe's address and port, so new ones
 * must have been taken over before it is sent. Nothing is kept here: the state lies in Globe and
 * the shared models.
 */
#include "settings/SettingLeaving.h"

#include "controls/ScrollView.h"
#include "core/Globe.h"
#include "core/Logging.h"
#include "core/MainThread.h"
#include "core/RWFile.h"
#include "core/Tools.h"
#include "devices/GPSModel.h"
#include "pagelink/RequestFlow.h"
#include "pagelink/TCPSocketClient.h"
#include "platform/ProgressOverlay.h"
#include "settings/SettingStore.h"

#include <QApplication>
#include <QTimer>

namespace {

QString stored(const char* key) {
    return RWFile::getInstance()->readSiglePropertiesFromFile(QString::fromLatin1(key)).toString();
}

bool differs(const char* key, const QString& inUse) {
    const QString value = stored(key);
    if (value == inUse)
        return false;
    qCInfo(lcSettings) << key << "changed from" << inUse << "to" << value;
    return true;
}

// Compared as numbers, so two spellings that convert to the same number are no change.
bool differs(const char* key, int inUse) {
    const int value = Tools::integerValue(stored(key));
    if (value == inUse)
        return false;
    qCInfo(lcSettings) << key << "changed from" << inUse << "to" << value;
    return true;
}

void stopTimer(Globe::TimerRef& timer) {
    if (QTimer* running = timer.get())
        running->stop();
    timer = QPointer<QTimer>();
}

} // namespace

// The update and the send timer have separate switches; stopGPS() is reached only with automatic
// sending off.
void SettingLeaving::restartGpsTimers() {
    Globe* globe = Globe::getInstall();
    GPSModel* gps = GPSModel::getInstall();
    if (globe->isNeedSendGpsByUrl)
        restartUpdateTimer();
    if (globe->isAutoSentGps)
        restartSendTimer();
    else if (gps->updateTimer())
        gps->stopGPS();
}

void SettingLeaving::restartUpdateTimer() {
    Globe* globe = Globe::getInstall();
    GPSModel* gps = GPSModel::getInstall();
    // A first start, a restart for a changed interval, or nothing: a running timer whose interval
    // stayed the same is left alone.
    if (!globe->isStartedUpdateGPS) {
        gps->startUpdateGpsTimer();
    } else if (globe->isGpsUpdateTimeChanged && globe->gpsUpdateTimer.get()) {
        stopTimer(globe->gpsUpdateTimer);
        globe->isStartedUpdateGPS = false;
        gps->startUpdateGpsTimer();
    }
}

void SettingLeaving::restartSendTimer() {
    Globe* globe = Globe::getInstall();
    GPSModel* gps = GPSModel::getInstall();
    if (!globe->isStartedSendGPS) {
        gps->startSendGpsTimer();
        // A first start also sends one position after 100 ms instead of waiting for the first
        // interval; a restart does not.
        QTimer::singleShot(delayedGpsSendMilliseconds, qApp, [] { GPSModel::getInstall()->sendGps(); });
    } else if (globe->isGpsSendTimeChanged && globe->gpsSendTimer.get()) {
        stopTimer(globe->gpsSendTimer);
        globe->isStartedSendGPS = false;
        gps->startSendGpsTimer();
    }
}

void SettingLeaving::storeCodePage(const QString& shown) {
    Globe* globe = Globe::getInstall();
    // The comparison is case-sensitive. Globe's own code page is not updated here, so
    // serverSettingsChanged() can still see the stored one as a difference.
    if (shown == globe->code.get())
        return;
    globe->isGotoContentView = true;
    SettingStore::write(QStringLiteral("content_code"), shown);
}

bool SettingLeaving::serverSettingsChanged() {
    const Globe* globe = Globe::getInstall();
    // Every key is tested, so that each difference is logged.
    bool changed = differs("TarvoServer_ip", globe->ip.get());
    // differs() stands left of the ||; the other way round, a first difference would skip the
    // remaining tests.
    changed = differs("TarvoServer_port", globe->port.load()) || changed;
    changed = differs("htgroup", globe->gi.load()) || changed;
    changed = differs("upload_timeout_default", globe->timeout.load()) || changed;
    changed = differs("setting_fileupload_timeout", globe->fileuploadtimeout.load()) || changed;
    changed = differs("content_code", globe->code.get()) || changed;
    return changed;
}

void SettingLeaving::showFailureAgain() {
    runOnMain([] { TCPSocketClient::getInstall()->showFailureDialogAgain(); });
}

void SettingLeaving::sendStartRequest() {
    Globe* globe = Globe::getInstall();
    TCPSocketClient* link = TCPSocketClient::getInstall();
    const QString request = link->setURL(QString());
    RequestFlow::restartFromSettings();
    link->notifyAddressAndPortIsChanged(globe->ip.get(), globe->port);
    if (auto* old = qobject_cast<ProgressOverlay*>(globe->mProgress.get())) {
        old->hide(false);
        old->deleteLater();
    }
    // Without a page or its parent there is no overlay, but the request is still sent.
    QWidget* page = globe->contentView.get();
    if (QWidget* holder = page ? page->parentWidget() : nullptr) {
        ProgressOverlay* overlay = ProgressOverlay::showHUDAddedTo(holder, true);
        overlay->setLabelText(QStringLiteral("Loading"));
        globe->mProgress = QPointer<QWidget>(overlay);
    }
    link->sendDataToServer(request);
}

void SettingLeaving::fitPageContent() {
    const Globe* globe = Globe::getInstall();
    auto* page = qobject_cast<ScrollView*>(globe->contentView.get());
    if (!page)
        return;
    float height = globe->highestUI;
    // An overshoot of up to 3 is cut so that the page does not scroll for it: on a screen of 800,
    // 802 becomes 799, while 804 stays. The camera and keyboard heights are added only after this
    // test.
    if (height > globe->screenHight && height - globe->screenHight <= 3)
        height -= 3;
    if (globe->isOpenZbarScan)
        height += globe->zbarHight;
    if (globe->isKeyBoardShowed)
        height += globe->mKeyBoardHeight;
    page->setContentSize(QSizeF(page->width(), height));
}
