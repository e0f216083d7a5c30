// ViewController: the AsReader sled powers the reader that the focused input wants, applies the
// RFID settings when its RFID reader comes up, and hands barcodes to the reader scan acceptance and
// tags to the tag rule.
#include "pagerunner/ViewController.h"

#include "controls/InputControl.h"
#include "core/Globe.h"
#include "core/MainThread.h"
#include "core/RWFile.h"
#include "core/Tools.h"
#include "input/AsReaderSledPower.h"
#include "input/ReaderBarcodeEntry.h"
#include "pagelink/InputEntity.h"

namespace {

constexpr int tagCount = 100;
// Code page 932 is the Windows form of Shift_JIS.
constexpr int barcodeCodePage = 932;
constexpr int protocolControlDigits = 4;
constexpr quint8 stateReady = 0;
constexpr quint8 stateLost = 255;
// Written when a reader is powered on, and read back when the sled is plugged in while no input
// has a scan mode.
const QString modeKey = QStringLiteral("ASReaderMode");

QString configText(const QString& key) {
    return RWFile::getInstance()->readSiglePropertiesFromFile(key).toString();
}

// The focused input's scan mode; nothing without a focused input.
std::optional<int> focusedScanMode() {
    const InputControl* control = InputControl::of(Globe::getInstall()->currentInput.get());
    if (!control || !control->inputEntity)
        return std::nullopt;
    return control->inputEntity->bar;
}

} // namespace

// A second call keeps the commonDevice already held, but sets the delegate and calls creatDevice()
// again.
void ViewController::addAsReaderScan() {
    AsReaderSledDevice::setTriggerModeDefault(true);
    if (!commonDevice)
        commonDevice = &AsReaderSledDevice::shared(tagCount, 0, 0);
    RFIDReadWrite* sled = RFIDReadWrite::getInstence();
    sled->setDelegate(this);
    sled->creatDevice();
}

// Points the callbacks of both the gun and the sled at this controller; when
// handsOverDialogPages() is false they stay where they are.
void ViewController::bindAsReaderDelegates() {
    if (!handsOverDialogPages())
        return;
    AsReaderToolService::getInstance()->setDelegate(this);
    RFIDReadWrite::getInstence()->setDelegate(this);
}

// Needs commonDevice to be set, so callers test it first. The AsReaderSledPower rules decide from
// this snapshot and never touch the device here.
SledReaders ViewController::sledReaders() const {
    return {commonDevice->currentSelectedDevice(), commonDevice->isCanUseBarcode(),
            commonDevice->isCanUseRFID(), commonDevice->isPowerOn()};
}

// Only switching on is recorded. Switching off leaves the last reader in the file, where
// rememberedReader() can still use it.
void ViewController::powerSledReader(const SledPowerCall& call) {
    commonDevice->setReaderPower(call.on, AsReaderPowerFlags{}, call.reader);
    if (call.on)
        RWFile::getInstance()->writePropertiesToFile(modeKey, QString::number(call.reader));
}

void ViewController::asReaderPlugged(bool attached) {
    // Stored ahead of the early returns, because startASReaderScanWithInput() and
    // asReaderRFIDSetConfig() do nothing while it is false.
    plugged = attached;
    if (!attached || !commonDevice || commonDevice->isPowerOn())
        return;
    QWidget* focused = Globe::getInstall()->currentInput.get();
    // With no scan mode to go by, the reader recorded under modeKey is the candidate.
    if (!focusedScanMode()) {
        if (const std::optional<SledPowerCall> call =
                AsReaderSledPower::rememberedReader(configText(modeKey), sledReaders()))
            powerSledReader(*call);
        return;
    }
    // The barcode reader comes on first whatever the input wants; on a sled that can use RFID, the
    // call below then lets switchTo() choose by the input's own mode.
    powerSledReader({true, AsReaderSledDevice::barcodeReader});
    if (commonDevice->isCanUseRFID())
        startASReaderScanWithInput(focused);
}

// Acts on two states only, ready (0) and lost (255), and only while an input with a scan mode is
// focused.
void ViewController::readerConnectStateChanged(quint8 state) {
    const std::optional<int> scanMode = focusedScanMode();
    if (!scanMode || !commonDevice)
        return;
    if (state == stateReady) {
        const int reader = AsReaderSledPower::wantedReader(*scanMode);
        powerSledReader({true, reader});
        // The RFID settings follow the power call, and are sent only when the RFID reader is the
        // one wanted.
        if (reader == AsReaderSledDevice::rfidReader)
            asReaderRFIDSetConfig();
    } else if (state == stateLost) {
        if (const std::optional<SledPowerCall> call =
                AsReaderSledPower::afterStateLost(*scanMode, sledReaders()))
            powerSledReader(*call);
    }
}

void ViewController::startASReaderScanWithInput(QWidget* input) {
    if (!plugged)
        return;
    // The controller or the input may be gone when this runs, so both are held as QPointer and
    // tested inside. The scan mode is also read there, not at the time of the call.
    runOnMain([self = QPointer<ViewController>(this), input = QPointer<QWidget>(input)] {
        const InputControl* control = InputControl::of(input);
        if (!self || !self->commonDevice || !control || !control->inputEntity)
            return;
        if (const std::optional<SledPowerCall> call =
                AsReaderSledPower::switchTo(control->inputEntity->bar, self->sledReaders()))
            self->powerSledReader(*call);
    });
}

void ViewController::asReaderRFIDSetConfig() {
    if (!plugged)
        return;
    RFIDReadWrite* sled = RFIDReadWrite::getInstence();
    if (const QString record = configText(QStringLiteral("RfidConfig")); !record.isEmpty()) {
        const QStringList fields = record.split(QLatin1Char(','));
        // The last two fields change places: a record "a,b,c,d" is passed as a, b, d, c. value()
        // gives an empty string for a field the record lacks.
        sled->setASReaderLevel(fields.value(0), fields.value(1), fields.value(3), fields.value(2));
    }
    if (const QString channel = configText(QStringLiteral("RfidChennel")); !channel.isEmpty())
        sled->setRFIDChannel(channel);
}

void ViewController::scanDataReceived(const QByteArray& data, int deviceType) {
    // Hex text has two digits per byte, so the four digits dropped are the first two bytes: 30 00
    // E2 00 becomes "e200".
    if (deviceType == AsReaderSledDevice::rfidReader)
        rfidDataRecived(QString::fromLatin1(data.toHex()).mid(protocolControlDigits));
    else if (deviceType == AsReaderSledDevice::barcodeReader)
        barcodeDataReceived(data);
}

// The data comes without a symbology, so a fixed type name is handed on with the text.
void ViewController::barcodeDataReceived(const QByteArray& data) {
    acceptReaderBarcode(ReaderBarcodeEntries::asReaderSled, Tools::decodeTextExactly(data, barcodeCodePage),
                        QStringLiteral("barcode"));
}

// The tag is copied into the lambda, so it does not depend on the caller's string if the lambda
// runs later.
void ViewController::rfidDataRecived(const QString& tag) {
    runOnMain([self = QPointer<ViewController>(this), tag] {
        if (self)
            self->acceptReaderTag(tag);
    });
}

void ViewController::checkTriggerStatusChanged() {}
