// GPSSettingViewController: what leaving the screen stores.
#include "settings/GPSSettingViewController.h"

#include "controls/SettingSwitch.h"
#include "core/Globe.h"
#include "core/RWFile.h"
#include "settings/GPSInterval.h"
#include "settings/SettingStore.h"

#include <QLineEdit>

namespace {

// A value is used once stored: one the file did not take would hold until the terminal quits while
// the screen, opened again after a restart, showed another.
bool write(const char* key, const QString& value) {
    return SettingStore::write(QString::fromLatin1(key), value);
}

QString onOff(bool on) {
    return on ? QStringLiteral("1") : QStringLiteral("0");
}

// A switch is used as it moves; one the file did not take goes back to what the file holds.
bool storedSwitch(const char* key, bool moved) {
    if (write(key, onOff(moved)))
        return moved;
    return RWFile::getInstance()->readSiglePropertiesFromFile(QString::fromLatin1(key)).toString() ==
           onOff(true);
}

} // namespace

void GPSSettingViewController::viewWillDisappear(bool animated) {
    storeSwitches();
    storeIntervals();
    Globe* globe = Globe::getInstall();
    globe->isGotoContentView = false;
    // The keyboard is this screen's only while it shows: the page's keyboard handling would go on
    // leaving it to the screen gone, and lift no input of the page and give no Done key.
    globe->isGPSSetting = false;
    SettingScreen::viewWillDisappear(animated);
}

void GPSSettingViewController::storeSwitches() {
    Globe* globe = Globe::getInstall();
    auto* send = qobject_cast<SettingSwitch*>(viewWithTag(sendSwitchTag));
    const bool sending = send ? send->isChecked() : gpsBool;
    globe->isAutoSentGps = storedSwitch("GPS_SendServiceStatus", sending);
    if (QLineEdit* url = field(urlTag); globe->isAutoSentGps && url && write("GPS_RequestUrl", url->text()))
        globe->gpsRequestUrl = url->text();
    auto* submit = qobject_cast<SettingSwitch*>(viewWithTag(submitSwitchTag));
    const bool inRequests = submit && submit->isChecked();
    globe->isNeedSendGpsByUrl = storedSwitch("GPS_AppendInUrlStatus", inRequests);
}

// The send interval is stored also when the update field is empty; it then goes with the update
// interval in use.
void GPSSettingViewController::storeIntervals() {
    Globe* globe = Globe::getInstall();
    if (QLineEdit* update = field(updateTimeTag)) {
        const GPSInterval interval = GPSInterval::read(update->text(), globe->updateGPSTime);
        const bool kept = interval.kind != GPSInterval::digits || write("GPS_InterTime", interval.text);
        if (interval.kind != GPSInterval::empty && kept) {
            if (interval.changed)
                globe->isGpsUpdateTimeChanged = true;
            globe->updateGPSTime = interval.seconds;
            update->setText(interval.text);
        }
    }
    QLineEdit* send = field(sendTimeTag);
    if (!globe->isAutoSentGps || !send)
        return;
    const GPSInterval interval = GPSInterval::read(send->text(), globe->sendGPSTime);
    if (interval.kind == GPSInterval::empty)
        return;
    if (!write("GPS_SendTime",
               QStringLiteral("%1:%2").arg(interval.seconds).arg(globe->updateGPSTime.load())))
        return;
    if (interval.changed)
        globe->isGpsSendTimeChanged = true;
    globe->sendGPSTime = interval.seconds;
    send->setText(interval.text);
}
