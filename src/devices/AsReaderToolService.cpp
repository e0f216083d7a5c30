/*
 * Runs a gun that reads tags or barcodes while its trigger is held. AsrederInstall comes first,
 * because it creates the accessory from which gunConnected later obtains mReader. Library
 * callbacks pass through reportOnMain, and on the main thread they change the reader, work the
 * trigger or reach the delegate, which is looked up anew for each report. The chosen mode is kept
 * apart from the reader's own scan mode: the first decides whether the trigger works, the second
 * what it starts.
 */
#include "devices/AsReaderToolService.h"

#include "controls/AlertPanel.h"
#include "core/Globe.h"
#include "core/Logging.h"
#include "core/MainThread.h"
#include "core/NotificationCenter.h"
#include "core/Tools.h"
#include "devices/ReportOnMain.h"

#include <algorithm>

namespace {

const QString gunModel = QStringLiteral("com.tarvo.asreader.gun");
const QString showAlertName = QStringLiteral("ShowAlert");

constexpr int scanModeRfid = 0;
constexpr int scanModeBarcode = 1;
// A protocol-control word has 16 bits, so it takes four hexadecimal digits at the front of the tag
// text.
constexpr int protocolControlDigits = 4;
constexpr int lowestPower = 5;
constexpr int highestPower = 30;
constexpr int gainPerPower = 10;
constexpr int highestSession = 3;
constexpr int fieldCount = 4;
// The order matters: setBarcodeProperty pairs entry i with element i of the converted mask, so
// element 0 drives 102 and element 15 drives 176.
constexpr int symbologyParams[] = {102, 109, 115, 119, 124, 129, 135, 139,
                                   143, 147, 152, 159, 163, 168, 175, 176};
constexpr int extraBarcodeParam = 226;

} // namespace

// Fields count by position, so a short record fills only the leading members. "40,4,1,2" gives
// power gain 300 (40 is clamped to 30, then multiplied by 10), Q 4, filter on and session 2. A
// field that is no number reads as 0, which makes the power gain 50.
AsReaderGunSettings AsReaderGunSettings::fromRecord(const QString& record) {
    AsReaderGunSettings settings;
    const QStringList fields = record.split(QLatin1Char(','));
    const auto field = [&fields](int i) { return fields[i].trimmed().toInt(); };
    if (fields.size() > 0)
        settings.powerGain = std::clamp(field(0), lowestPower, highestPower) * gainPerPower;
    if (fields.size() > 1)
        settings.q = field(1);
    // Only 1 means on. Any other value sets the optional to false, which differs from leaving it
    // empty: false drops the tag list, empty leaves it alone.
    if (fields.size() > 2)
        settings.sameTagFilter = field(2) == 1;
    // Rejected rather than clamped like the power: a session of 7 leaves the optional empty.
    if (fields.size() > 3 && field(3) >= 0 && field(3) <= highestSession)
        settings.session = field(3);
    static_assert(fieldCount == 4, "fields beyond the fourth are ignored");
    return settings;
}

AsReaderToolService* AsReaderToolService::getInstance() {
    return ProcessInstance<AsReaderToolService>::get();
}

// Ends the registration made in AsrederInstall; an alert already queued for the main thread is
// stopped by its QPointer.
AsReaderToolService::~AsReaderToolService() {
    NotificationCenter::defaultCenter().removeObserver(this);
}

// The delegate is stored as a QObject, so the interface is found by a cast at run time. The result
// is null once the object is destroyed or when it does not implement the interface, and callers
// test for that.
AsReaderToolServiceDelegate* AsReaderToolService::receiver() const {
    return dynamic_cast<AsReaderToolServiceDelegate*>(delegate_.data());
}

void AsReaderToolService::AsrederInstall() {
    // A second call must not register the alert observer twice.
    if (gun)
        return;
    gun = AsReaderGunLibrary::shared().makeAccessory(gunModel, this);
    gun->setDeviceModel(gunModel);
    NotificationCenter::defaultCenter().addObserver(this, showAlertName,
                                                    [self = QPointer(this)](const Notification& n) {
                                                        // The notification is copied because the alert may
                                                        // be shown after the poster has moved on, and the
                                                        // service is checked when the task runs, not when it
                                                        // is queued.
                                                        runOnMain([self, n] {
                                                            if (self)
                                                                self->showAlert(n);
                                                        });
                                                    });
}

// Tells about the link only: the gun can be connected while mReader is null, so ASRRfidConfig
// tests both.
bool AsReaderToolService::mAsReaderGUN() const {
    return gun && gun->isConnected();
}

void AsReaderToolService::gunConnected() {
    reportOnMain(this, [](AsReaderToolService& self) {
        if (!self.gun)
            return;
        self.mReader = self.gun->createReader(&self);
        if (!self.mReader) {
            qCWarning(lcDevices) << "AsReader gun connected but no reader object";
            return;
        }
        qCInfo(lcDevices) << "AsReader gun" << self.mReader->gunVersion() << "firmware"
                          << self.mReader->firmwareVersion() << "channels" << self.mReader->lbtChannels();
        // Needs the reader created above, and precedes the delegate call so that a delegate
        // choosing a mode there finds the record's settings already applied.
        self.ASRRfidConfig();
        if (AsReaderToolServiceDelegate* target = self.receiver())
            target->asReaderGunConnected();
    });
}

// Only the reader goes. The accessory and the mode stay, and the next gunConnected creates a new
// reader from the same accessory.
void AsReaderToolService::gunDisconnected() {
    reportOnMain(this, [](AsReaderToolService& self) { self.mReader.reset(); });
}

void AsReaderToolService::setScanMode(int newMode) {
    // Kept even without a reader; in that case nothing is sent to the gun.
    mode = newMode;
    if (!mReader)
        return;
    if (newMode == modeBarcode) {
        mReader->setScanMode(scanModeBarcode);
        if (!mReader->setBarcodeMode(true, true))
            qCInfo(lcDevices) << "AsReader gun refused the barcode mode";
    } else if (newMode == modeRfid) {
        // Barcode mode is left before the scan mode changes. A refusal is only logged and the
        // switch goes on.
        if (!mReader->setBarcodeMode(false, false))
            qCInfo(lcDevices) << "AsReader gun refused to leave the barcode mode";
        mReader->setScanMode(scanModeRfid);
        mReader->setContinuousMode(true);
    }
}

bool AsReaderToolService::onAsReaderTriggerKeyEvent(bool pressed) {
    reportOnMain(this, [pressed](AsReaderToolService& self) { self.triggerKey(pressed); });
    // The answer is false whatever triggerKey does with the event.
    return false;
}

void AsReaderToolService::triggerKey(bool pressed) {
    if (mode == modeNone || !mReader)
        return;
    // The reader's own scan mode picks the engine, so press and release act on what the gun is
    // really set to; the service's mode only silences the trigger when it is modeNone.
    const int scanMode = mReader->scanMode();
    if (scanMode == scanModeRfid)
        pressed ? mReader->startInventory() : mReader->stopInventory();
    else if (scanMode == scanModeBarcode)
        pressed ? mReader->startDecode() : mReader->stopDecodeAndWait();
}

// "3000E280" reaches the delegate as "E280"; a text of four characters or fewer arrives empty. The
// values are captured by copy because the task can outlive this call.
void AsReaderToolService::readTag(const QString& tag, float rssi, float phase, float frequency) {
    reportOnMain(this, [=](AsReaderToolService& self) {
        if (AsReaderToolServiceDelegate* target = self.receiver())
            target->RfidreadTag(tag.mid(protocolControlDigits), rssi, phase, frequency);
    });
}

void AsReaderToolService::detectBarcode(quint32 type, const QString& codeId, const QString& barcode) {
    reportOnMain(this, [=](AsReaderToolService& self) {
        qCInfo(lcDevices) << "AsReader gun barcode of type" << type << codeId << barcode;
        if (AsReaderToolServiceDelegate* target = self.receiver())
            target->BarcodeDetectBarcode(type, codeId, barcode);
    });
}

void AsReaderToolService::logReaderSettings(const char* when) const {
    qCInfo(lcDevices) << "AsReader gun settings" << when << ": power gain" << mReader->powerGain() << "Q"
                      << mReader->qValue() << "session" << mReader->inventorySession();
}

// Runs on each connection and can be called again to apply a changed record. Without a connected
// gun, a reader and a record it changes nothing.
void AsReaderToolService::ASRRfidConfig() {
    const QString record = Globe::getInstall()->UF2200Config.get();
    if (!mAsReaderGUN() || !mReader || record.isEmpty())
        return;
    logReaderSettings("before");
    const AsReaderGunSettings settings = AsReaderGunSettings::fromRecord(record);
    if (settings.powerGain)
        mReader->setPowerGain(*settings.powerGain);
    if (settings.q)
        mReader->setQValue(*settings.q);
    // An existing list is kept, so applying the same record again does not forget the tags in it.
    if (settings.sameTagFilter && *settings.sameTagFilter && !rfidArray)
        rfidArray = QStringList();
    else if (settings.sameTagFilter && !*settings.sameTagFilter)
        rfidArray.reset();
    if (settings.session)
        mReader->setInventorySession(*settings.session);
    logReaderSettings("after");
}

void AsReaderToolService::setBarcodeProperty(const QString& mask) {
    runOnMain([self = QPointer(this), mask] {
        if (!self || !self->mReader)
            return;
        // Only the text before the first colon counts: "5:1" is converted as 5.
        const QList<int> bits = Tools::VrconvertInt10to2(mask.section(QLatin1Char(':'), 0, 0).toInt());
        for (int i = 0; i < int(std::size(symbologyParams)); ++i) {
            // Each parameter is read, changed in one member and written back, so its other members
            // keep the gun's values. One the gun lacks is skipped and the rest still follow.
            std::optional<AsReaderBarcodeParam> param = self->mReader->barcodeParam(symbologyParams[i]);
            if (!param) {
                qCInfo(lcDevices) << "AsReader gun has no barcode parameter" << symbologyParams[i];
                continue;
            }
            // Elements past the end of the converted list read as 0, so a small mask switches the
            // remaining symbologies off.
            param->enabled = bits.value(i) == 1;
            qCInfo(lcDevices) << "AsReader gun barcode parameter" << param->number << param->enabled
                              << self->mReader->setBarcodeParam(*param);
        }
    });
}

// Enables one parameter that the mask in setBarcodeProperty does not cover.
void AsReaderToolService::BarcodeParam() {
    if (!mReader)
        return;
    std::optional<AsReaderBarcodeParam> param = mReader->barcodeParam(extraBarcodeParam);
    if (!param)
        return;
    param->enabled = true;
    qCInfo(lcDevices) << "AsReader gun barcode parameter" << extraBarcodeParam
                      << mReader->setBarcodeParam(*param);
}

// The message is the "DATA" entry of the notification; without that entry the text is empty.
void AsReaderToolService::showAlert(const Notification& notification) {
    auto* alert = new AlertPanel(QStringLiteral("Confirm"),
                                 notification.userInfo.value(QStringLiteral("DATA")).toString());
    alert->addAction(QStringLiteral("OK"), [] {});
    alert->present(Globe::getInstall()->window.get());
}
