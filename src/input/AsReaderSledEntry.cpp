// The AsReader sled powers the reader that the focused input wants, applies the RFID settings when
// its RFID reader comes up, and hands barcodes and tags to the page.
#include "input/PageReaders.h"

#include "controls/InputControl.h"
#include "core/Globe.h"
#include "core/MainThread.h"
#include "core/RWFile.h"
#include "core/Tools.h"
#include "pagelink/InputEntity.h"
#include "platform/AsReaderSledLibrary.h"

namespace {

constexpr int tagCount = 100;
constexpr int barcodeCodePage = 932;
// Hex digits cut from the front of a tag read; 4 digits are the first two bytes.
constexpr int protocolControlDigits = 4;
constexpr quint8 stateReady = 0;
constexpr quint8 stateLost = 255;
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

// Can be called again: the shared device is fetched once and kept, while the delegate is set anew
// before creatDevice runs.
void AsReaderSledEntry::open() {
    AsReaderSledDevice::setTriggerModeDefault(true);
    if (!commonDevice)
        commonDevice = &AsReaderSledDevice::shared(tagCount, 0, 0);
    RFIDReadWrite* sled = RFIDReadWrite::getInstence();
    sled->setDelegate(this);
    sled->creatDevice();
}

// Needs commonDevice to be set; the callers here check it first. The result is a snapshot, so it
// is taken afresh for each decision.
SledReaders AsReaderSledEntry::sledReaders() const {
    return {commonDevice->currentSelectedDevice(), commonDevice->isCanUseBarcode(),
            commonDevice->isCanUseRFID(), commonDevice->isPowerOn()};
}

void AsReaderSledEntry::power(const SledPowerCall& call) {
    commonDevice->setReaderPower(call.on, AsReaderPowerFlags{}, call.reader);
    // Only a switch-on is remembered, so "ASReaderMode" names the reader last powered on even
    // after it is switched off. asReaderPlugged reads it back when no input is focused.
    if (call.on)
        RWFile::getInstance()->writePropertiesToFile(modeKey, QString::number(call.reader));
}

void AsReaderSledEntry::asReaderPlugged(bool attached) {
    // Recorded before any early return, because switchTo and applyRfidConfig do nothing while it
    // is false.
    plugged = attached;
    if (!attached || !commonDevice || commonDevice->isPowerOn())
        return;
    QWidget* focused = Globe::getInstall()->currentInput.get();
    if (!focusedScanMode()) {
        if (const std::optional<SledPowerCall> call =
                AsReaderSledPower::rememberedReader(configText(modeKey), sledReaders()))
            power(*call);
        return;
    }
    // The barcode reader comes up first even for an RFID input. switchTo then finds reader 0
    // selected and powers it off, and the RFID reader is powered on when state 0 is reported.
    power({true, AsReaderSledDevice::barcodeReader});
    if (commonDevice->isCanUseRFID())
        switchTo(focused);
}

void AsReaderSledEntry::readerConnectStateChanged(quint8 state) {
    const std::optional<int> scanMode = focusedScanMode();
    if (!scanMode || !commonDevice)
        return;
    if (state == stateReady) {
        const int reader = AsReaderSledPower::wantedReader(*scanMode);
        power({true, reader});
        // The settings go out after the RFID reader has been switched on; a barcode input leaves
        // them alone.
        if (reader == AsReaderSledDevice::rfidReader)
            applyRfidConfig();
    } else if (state == stateLost) {
        // Only switches off a selected reader that the input does not want. Powering on the wanted
        // one is left to the next state 0 report.
        if (const std::optional<SledPowerCall> call =
                AsReaderSledPower::afterStateLost(*scanMode, sledReaders()))
            power(*call);
    }
}

void AsReaderSledEntry::switchTo(QWidget* input) {
    if (!plugged)
        return;
    // The guarded pointers turn null if this object or the input is destroyed before the lambda
    // runs. The scan mode and the sled's state are read inside it, so the decision uses the values
    // of that moment.
    runOnMain([self = QPointer<AsReaderSledEntry>(this), input = QPointer<QWidget>(input)] {
        const InputControl* control = InputControl::of(input);
        if (!self || !self->commonDevice || !control || !control->inputEntity)
            return;
        if (const std::optional<SledPowerCall> call =
                AsReaderSledPower::switchTo(control->inputEntity->bar, self->sledReaders()))
            self->power(*call);
    });
}

void AsReaderSledEntry::applyRfidConfig() {
    if (!plugged)
        return;
    RFIDReadWrite* sled = RFIDReadWrite::getInstence();
    if (const QString record = configText(QStringLiteral("RfidConfig")); !record.isEmpty()) {
        // The last two fields are passed in swapped order: a record "a,b,c,d" reaches the call as
        // a, b, d, c. A field missing from a short record is passed as an empty string.
        const QStringList fields = record.split(QLatin1Char(','));
        sled->setASReaderLevel(fields.value(0), fields.value(1), fields.value(3), fields.value(2));
    }
    if (const QString channel = configText(QStringLiteral("RfidChennel")); !channel.isEmpty())
        sled->setRFIDChannel(channel);
}

// A tag's bytes become lower-case hex without the leading two bytes: 30 00 E2 00 gives "3000e200"
// and is handed on as "e200". Barcode bytes are decoded as text in code page 932. Data from
// another device type is dropped.
void AsReaderSledEntry::scanDataReceived(const QByteArray& data, int deviceType) {
    if (deviceType == AsReaderSledDevice::rfidReader)
        readers_.take({ScanRead::Kind::Tag, &ReaderBarcodeEntries::asReaderSled,
                       QString::fromLatin1(data.toHex()).mid(protocolControlDigits), QString()});
    else if (deviceType == AsReaderSledDevice::barcodeReader)
        readers_.take({ScanRead::Kind::Barcode, &ReaderBarcodeEntries::asReaderSled,
                       Tools::decodeTextExactly(data, barcodeCodePage), QStringLiteral("barcode")});
}
