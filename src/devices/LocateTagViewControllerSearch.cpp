// LocateTagViewController: reads of the sled, the search for one tag, the radar and the tones.
#include "devices/LocateTagViewController.h"

#include "core/Logging.h"
#include "devices/LoadingView.h"
#include "devices/LocateConstants.h"
#include "devices/LocateSignal.h"
#include "devices/LocateTonePlayer.h"
#include "devices/ResultPictureDrawing.h"
#include "devices/RfidAccessPassword.h"
#include "devices/UiiTextView.h"

#include <QLabel>
#include <QPushButton>
#include <QTimer>

namespace {

constexpr int tagMemoryBank = 1;
constexpr int tagMemoryAddress = 0;
constexpr int searchPower = 30;
// The setting is in seconds and QTimer takes milliseconds; the cast drops a fraction of a
// millisecond.
constexpr int handlingDelayMs = int(AppConstant::readHandlingDelaySeconds * 1000);

// Pads to eight hexadecimal digits so that hexBytes gets whole bytes: a value of 0x1A becomes
// "0000001a", not "1a".
QString accessPasswordText() {
    return QStringLiteral("%1").arg(RfidAccessPassword::value(), 8, 16, QLatin1Char('0'));
}

} // namespace

void LocateTagViewController::OnRFIDDataReceived(SledScanner* /*scanner*/,
                                                 const QList<SledTagRecord>& records) {
    if (records.isEmpty() || records.first().uii.isEmpty())
        return;
    const SledTagRecord record = records.first();
    const QString uii = QString::fromLatin1(record.uii.toHex().toUpper());
    // The record is captured by value because the list belongs to the caller and is gone when the
    // delay ends. With this as context, the call is dropped if the controller is destroyed first.
    QTimer::singleShot(handlingDelayMs, this, [this, record, uii] { handleTagRead(record, uii); });
}

void LocateTagViewController::handleTagRead(const SledTagRecord& record, const QString& uii) {
    // The mode is looked at after the delay, not when the tag arrived. A search takes precedence
    // over a plain read, and a record that finds neither running is dropped.
    if (isSearching) {
        handleSearchRead(record);
        return;
    }
    if (!isReading)
        return;
    uiiTextView->setText(uii);
    setSearchButtonActive(true);
    // If the reader does not close, isReading stays true and the controls stay busy; the next tag
    // read then tries to close it again.
    if (closeReader()) {
        isReading = false;
        setControlsBusy(false);
        setSearchButtonActive(true);
    }
}

void LocateTagViewController::pressSearchUII() {
    // The button's text is the state this method acts on, so it must be one of the ActionStatus
    // raw values; with other text the press does nothing.
    const std::optional<ActionStatus> status = actionStatusOf(searchButton->text());
    if (status == ActionStatus::stop) {
        stopSearching();
        return;
    }
    if (status != ActionStatus::search)
        return;
    loadingView->show();
    setTitleRowTouches(false);
    if (!startSearching()) {
        setControlsBusy(false);
        loadingView->hide();
        setTitleRowTouches(true);
        return;
    }
    // Set after the reader has accepted the read, so that handleTagRead now sends records to
    // handleSearchRead. Clearing isReading keeps a late record from being taken for a plain read
    // once the search has ended.
    isSearching = true;
    isReading = false;
    loadingView->hide();
    startRotation();
    searchButton->setText(rawValue(ActionStatus::stop));
    setControlsBusy(true);
    // The order matters: reloadUIIHistory reads back the settings that addToUIIHistory has just
    // written.
    addToUIIHistory(uiiTextView->text());
    reloadUIIHistory();
    setTitleRowTouches(true);
    searchTimer.start();
}

// Returns true once the reader has opened the memory read. The missing reader and the empty UII
// are ruled out first, before settings are sent to the sled.
bool LocateTagViewController::startSearching() {
    if (!rfidReader) {
        showAlert(QStringLiteral("Msg_No_Connection"));
        return false;
    }
    const QString uii = uiiTextView->text();
    if (uii.isEmpty()) {
        showAlert(QStringLiteral("Msg_UII_Empty"));
        return false;
    }
    if (!LocateReaderSettings::applyLocateSettings(rfidReader, searchPower, 0, originParams)) {
        showAlert(QStringLiteral("Msg_Failed_Communicate"));
        return false;
    }
    setBuzzer(scanner, BuzzerChoice::on);
    const std::optional<QByteArray> password = hexBytes(accessPasswordText());
    const std::optional<QByteArray> target = hexBytes(uii);
    if (!password || !target) {
        qCInfo(lcDevices) << "the UII to search is no hexadecimal byte text:" << uii;
        return false;
    }
    // The UII gives both the length and the bytes to match: "E2801160" is four bytes, so the
    // length is 4 and not the eight characters of the text.
    const SledTagMemoryRead read{tagMemoryBank, tagMemoryAddress, qint16(target->size()), *password, *target};
    if (const SledFailure failure = rfidReader->openTagMemoryRead(read)) {
        showAlert(QStringLiteral("Msg_Failed_Communicate"));
        qCWarning(lcDevices) << "SP1 sled:" << failure->description;
        return false;
    }
    return true;
}

void LocateTagViewController::handleSearchRead(const SledTagRecord& record) {
    // A record without a usable RSSI returns before the timer is restarted, so it does not count
    // as a sign that the tag is still near.
    const std::optional<float> rssi = LocateSignal::scaledRssi(record.rssi);
    if (!rssi) {
        qCWarning(lcDevices) << "SP1 sled: a tag read with the RSSI" << record.rssi << "is ignored";
        return;
    }
    // Restarting on an accepted read pushes the timeout back, so the result stays on screen while
    // reads keep coming.
    searchTimer.start();
    rssiValue = *rssi;
    qCDebug(lcDevices) << "dbm =" << rssiValue;
    // Must come before setImage, because stopRotation also clears the image and would wipe the new
    // result.
    stopRotation();
    // The result box band shows a ready picture with the signal text in a separate label. In the
    // other bands resultPicture draws the text into the image, so the label and its box are
    // hidden.
    const bool resultBox = LocateSignal::resultBandOf(rssiValue) == LocateSignal::resultBoxBand;
    radarView->setImage(resultBox ? radarResultLevelFiveImg
                                  : std::optional<QImage>(resultPicture(rssiValue)));
    finalResultImg->setVisible(resultBox);
    finalResultLabel->setVisible(resultBox);
    if (resultBox)
        finalResultLabel->setText(LocateSignal::signalText(rssiValue));
    playTone(rssiValue);
}

QImage LocateTagViewController::resultPicture(float rssi) const {
    const int band = LocateSignal::resultBandOf(rssi);
    const std::optional<QImage> markers[] = {radarResultLevelOneImg, radarResultLevelTwoImg,
                                             radarResultLevelThreeImg, radarResultLevelFourImg};
    // Bands count from 1 and the array from 0, so band 2 takes radarResultLevelTwoImg at index 1.
    // The band must be 1 to 4 here; handleSearchRead keeps resultBoxBand away from this method.
    return ResultPictureDrawing::composeResultPicture(radarResultBGImg, markers[band - 1], band,
                                                      LocateSignal::signalText(rssi),
                                                      ResultPictureDrawing::mainScreenScale());
}

void LocateTagViewController::playTone(float rssi) {
    LocateTonePlayer::chooseTone(rssi, players, rssiSounding);
}

// Puts the screen back to searching when the tag has gone quiet, while the search itself goes on:
// isSearching stays set, and the next usable read shows a result and restarts the timer.
void LocateTagViewController::handleTimerInSearching() {
    rssiValue = 0.0F;
    QMetaObject::invokeMethod(
        this, [this] { LocateTonePlayer::stopTonePlayers(players); }, Qt::QueuedConnection);
    searchTimer.stop();
    // chooseTone does nothing while the level is unchanged. Without this reset, a tag coming back
    // at its former level would start no tone.
    rssiSounding = 0.0F;
    // A running animation is left alone, as adding it again would be needless when no result has
    // replaced it.
    if (!radarView->animationForKey(Constant::rotationAnimationKey)) {
        qCDebug(lcDevices) << "startAnimation";
        startRotation();
    }
}

void LocateTagViewController::startRotation() {
    radarView->setImage(radarSearchingImg);
    if (rotationAnimation)
        radarView->addAnimation(*rotationAnimation, Constant::rotationAnimationKey);
    if (radarView->parentWidget() != radarBGView) {
        radarView->setParent(radarBGView);
        // The width is used for both sides, which keeps the radar square whatever the height of
        // its background.
        radarView->setGeometry(0, 0, radarBGView->width(), radarBGView->width());
    }
    // Qt hides a widget when its parent is set, so it has to be shown again after the move above.
    radarView->show();
}

void LocateTagViewController::stopRotation() {
    radarView->removeAnimationForKey(Constant::rotationAnimationKey);
    radarView->setImage(std::nullopt);
    radarView->setBackgroundColor(std::nullopt);
}

void LocateTagViewController::stopTones() {
    QMetaObject::invokeMethod(
        this, [this] { LocateTonePlayer::stopTonePlayers(players); }, Qt::QueuedConnection);
}

void LocateTagViewController::stopSearching() {
    // If the reader does not close, everything is left as it was, Stop button included, so the
    // user can press it again.
    if (!closeReader()) {
        showAlert(QStringLiteral("Msg_Failed_Communicate"));
        return;
    }
    stopTones();
    // With isReading already cleared at the start of the search, a record still waiting out its
    // delay is now dropped by handleTagRead and cannot bring a result back.
    isSearching = false;
    searchButton->setText(rawValue(ActionStatus::search));
    setControlsBusy(false);
    stopRotation();
    finalResultImg->hide();
    finalResultLabel->hide();
    rssiValue = 0.0F;
    searchTimer.stop();
}
