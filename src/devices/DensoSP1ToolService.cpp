/*
 * Takes an attached SP1 sled into use and reads barcodes or RFID tags through its two readers.
 * ConnectionDevice either finds the sled at once or waits for it to appear and is then run again;
 * the claim comes first, then the readers, then their settings. Results of device calls go through
 * failed, which logs and reports an error and lets the caller stop. Opening or closing a reader
 * changes mode only when it succeeds, and a lost sled clears both mode and scannerConnected.
 */
#include "devices/DensoSP1ToolService.h"

#include "core/Globe.h"
#include "core/Logging.h"
#include "core/Tools.h"

#include <algorithm>

namespace {

const QString sledModel = QStringLiteral("SP1-QUBi");
constexpr int bluetoothMode = 1;
constexpr int barcodeTriggerMode = 0;
constexpr int rfidTriggerMode = 1;
constexpr int statusConnected = 0;
// Code page 932 is the Windows form of Shift-JIS, used here to decode barcode bytes.
constexpr int sledCodePage = 932;

// Bits of the channel value that stand for the sled's channels, mask bit 0 first.
constexpr int channelBits[] = {4, 10, 16, 22, 23, 24};

// The symbology each position of a switching list drives; two positions drive EAN-13/UPC-A.
constexpr SledSymbology positions[] = {
    SledSymbology::Codabar,   SledSymbology::Code39, SledSymbology::Ean13UpcA,    SledSymbology::UpcE,
    SledSymbology::Ean13UpcA, SledSymbology::Ean8,   SledSymbology::Itf,          SledSymbology::Stf,
    SledSymbology::Code128,   SledSymbology::Code93, SledSymbology::DataMatrix,   SledSymbology::MaxiCode,
    SledSymbology::Pdf417,    SledSymbology::QrCode, SledSymbology::Gs1Composite, SledSymbology::Gs1DataBar,
};

} // namespace

// The instance is built on the first call and lives until the program ends.
DensoSP1ToolService* DensoSP1ToolService::getInstance() {
    static DensoSP1ToolService instance;
    return &instance;
}

int DensoSP1ToolService::errorKindOf(SledStep step) {
    switch (step) {
    case SledStep::Claim:
    case SledStep::ReadBluetoothSettings:
    case SledStep::WriteBluetoothSettings:
        return claimError;
    case SledStep::OpenBarcodeReader:
    case SledStep::CloseBarcodeReader:
        return barcodeReaderError;
    case SledStep::OpenInventory:
    case SledStep::OpenTagMemoryRead:
    case SledStep::CloseRfidReader:
        return rfidReaderError;
    // Reading and writing reader settings lands here, as does any step not named above.
    default:
        return settingsError;
    }
}

DensoSP1ToolServiceDelegate* DensoSP1ToolService::delegate() const {
    return dynamic_cast<DensoSP1ToolServiceDelegate*>(delegate_.data());
}

// A failed step ends its operation, whether or not the delegate takes error reports.
bool DensoSP1ToolService::failed(const SledFailure& failure) {
    // The argument is empty on success, so a device call can be passed straight in and its caller
    // leaves when the answer is true.
    if (!failure)
        return false;
    const int kind = errorKindOf(failure->step);
    qCWarning(lcDevices) << "SP1 sled error kind" << kind << "at" << sledStepName(failure->step) << ':'
                         << failure->description;
    if (DensoSP1ToolServiceDelegate* receiver = delegate())
        receiver->DensoSP1ErrorType(kind);
    return true;
}

// With a sled already held, the search and the claim are skipped and only the readers and settings
// are set up again.
void DensoSP1ToolService::ConnectionDevice() {
    SledManager& manager = SledManager::shared();
    if (!scannerConnected) {
        const QList<std::shared_ptr<SledScanner>> attached = manager.attachedScanners();
        const auto sled = std::find_if(attached.cbegin(), attached.cend(), [](const auto& candidate) {
            return candidate->modelName() == sledModel;
        });
        // No sled yet: the call ends here, and OnScannerAppeared runs it again from the start.
        if (sled == attached.cend()) {
            manager.startAccept();
            manager.addAcceptListener(this);
            return;
        }
        scanner = *sled;
        // A sled that could not be claimed is let go, so the next call searches afresh.
        if (!claimFirstSled()) {
            scannerConnected = false;
            scanner.reset();
            return;
        }
        // Must be true before setTriggerMode below, because setSettingParameter does nothing while
        // it is false.
        scannerConnected = true;
    }
    mode = modeNone;
    barcodeReader = scanner->barcodeReader();
    rfidReader = scanner->rfidReader();
    scanner->addStatusListener(this);
    manager.endAccept();
    manager.removeAcceptListener(this);
    // Comes last, as it works through the two readers fetched above.
    setTriggerMode();
}

// The first failing step ends the claim, already reported by failed. The Bluetooth settings are
// read before they are written so that only their mode changes.
bool DensoSP1ToolService::claimFirstSled() {
    if (failed(scanner->claim()))
        return false;
    SledRead<SledBluetoothSettings> bluetooth = scanner->getBluetoothSettings();
    if (failed(bluetooth.error))
        return false;
    bluetooth.value.mode = bluetoothMode;
    return !failed(scanner->setBluetoothSettings(bluetooth.value));
}

void DensoSP1ToolService::setTriggerMode() {
    SledRead<SledBarcodeSettings> barcode = barcodeReader->getSettings();
    if (failed(barcode.error))
        return;
    // The barcode settings are written only when the trigger mode differs, which spares the sled a
    // needless write.
    if (barcode.value.triggerMode != barcodeTriggerMode) {
        barcode.value.triggerMode = barcodeTriggerMode;
        if (failed(barcodeReader->setSettings(barcode.value)))
            return;
    }
    SledRead<SledRfidSettings> rfid = rfidReader->getSettings();
    if (failed(rfid.error))
        return;
    // Changed in memory only; setSettingParameter adds the stored records and writes everything in
    // one go.
    rfid.value.triggerMode = rfidTriggerMode;
    setSettingParameter(rfid.value);
}

// Without an argument the sled's current settings are the base, which suits applying changed
// records later. The outcome of the write needs no test because nothing follows it.
void DensoSP1ToolService::setSettingParameter(const std::optional<SledRfidSettings>& settings) {
    if (!scannerConnected || !rfidReader)
        return;
    SledRfidSettings applied;
    if (settings) {
        applied = *settings;
    } else {
        const SledRead<SledRfidSettings> read = rfidReader->getSettings();
        if (failed(read.error))
            return;
        applied = read.value;
    }
    const Globe* globe = Globe::getInstall();
    failed(rfidReader->setSettings(
        withRfidRecords(applied, globe->UF2200channel.get(), globe->UF2200Config.get())));
}

// Works on its own copy and touches no device. An empty record leaves the matching values as the
// sled had them.
SledRfidSettings DensoSP1ToolService::withRfidRecords(SledRfidSettings settings, const QString& channel,
                                                      const QString& config) {
    if (!channel.isEmpty()) {
        // The list is probed only at the positions in channelBits. If just elements 4 and 16 are
        // 1, they match i = 0 and i = 2, so the mask is 1 + 4 = 5. Positions past the list's end
        // count as 0.
        const QList<int> bits = Tools::VrUF2200convertInt10to2(channel.toLongLong());
        int mask = 0;
        for (int i = 0; i < int(std::size(channelBits)); ++i)
            if (bits.value(channelBits[i]) == 1)
                mask |= 1 << i;
        settings.channel = mask;
    }
    if (config.isEmpty())
        return settings;
    // "35,9,1,5" gives power 30, Q 7, double reading on and session 3, each number being held to
    // its range. Missing trailing fields keep the sled's values, while a field that is no number
    // reads as 0 and so makes the power 4.
    const QStringList fields = config.split(QLatin1Char(','));
    const auto field = [&](int i) { return fields[i].trimmed().toInt(); };
    if (fields.size() > 0)
        settings.powerLevelRead = std::clamp(field(0), 4, 30);
    if (fields.size() > 1)
        settings.q = std::clamp(field(1), 0, 7);
    if (fields.size() > 2)
        settings.doubleReading = field(2) == 1;
    if (fields.size() > 3)
        settings.sessionFlag = std::clamp(field(3), 0, 3);
    return settings;
}

// Values other than the two modes open nothing. The other reader is not closed here; closeScanMode
// does that, going by the current mode.
void DensoSP1ToolService::setScanMode(int scanMode) {
    if (scanMode == modeBarcode)
        openBarcodeReader();
    else if (scanMode == modeRfid)
        openRFIDReader();
}

void DensoSP1ToolService::closeScanMode() {
    if (mode == modeBarcode)
        closeBarcodeReader();
    else if (mode == modeRfid)
        closeRFIDReader();
}

void DensoSP1ToolService::openBarcodeReader() {
    if (!barcodeReader)
        return;
    // Set before the reader opens so that the first read already has a receiver.
    barcodeReader->setDataDelegate(this);
    if (!failed(barcodeReader->openReader()))
        mode = modeBarcode;
}

void DensoSP1ToolService::closeBarcodeReader() {
    if (!barcodeReader)
        return;
    // Detached before closing, so reads that come in meanwhile no longer arrive here. If closing
    // fails, mode stays modeBarcode and closeScanMode can try again.
    barcodeReader->setDataDelegate(nullptr);
    if (!failed(barcodeReader->close()))
        mode = modeNone;
}

// Taking the data delegate on every open takes the reader back from a screen that borrowed it.
void DensoSP1ToolService::openRFIDReader() {
    if (!rfidReader)
        return;
    rfidReader->setDataDelegate(this);
    if (!failed(rfidReader->openInventory()))
        mode = modeRfid;
}

void DensoSP1ToolService::closeRFIDReader() {
    if (!rfidReader)
        return;
    rfidReader->setDataDelegate(nullptr);
    // A failed close leaves modeRfid in place, so the reader still counts as open.
    if (!failed(rfidReader->close()))
        mode = modeNone;
}

void DensoSP1ToolService::setBarcodeType(const QStringList& types) {
    if (!barcodeReader)
        return;
    // The current settings are the base, so the trigger mode chosen in setTriggerMode survives a
    // change of symbologies.
    const SledRead<SledBarcodeSettings> read = barcodeReader->getSettings();
    if (failed(read.error))
        return;
    failed(barcodeReader->setSettings(withSymbologies(read.value, types)));
}

SledBarcodeSettings DensoSP1ToolService::withSymbologies(SledBarcodeSettings settings,
                                                         const QStringList& types) {
    // A shorter list leaves the remaining symbologies unchanged, and entries past the sixteenth
    // are ignored. Any non-empty text means on, even "0". Position 4 is written after position 2,
    // so it decides for EAN-13/UPC-A when the list reaches that far.
    const int count = std::min(int(types.size()), int(std::size(positions)));
    for (int i = 0; i < count; ++i)
        settings.enabled[size_t(positions[i])] = !types[i].isEmpty();
    return settings;
}

void DensoSP1ToolService::OnScannerAppeared(SledScanner* /*scanner*/) {
    // The reported device is not used directly: the attached sleds are searched again by model
    // name, so a different device leaves the wait in place.
    ConnectionDevice();
}

void DensoSP1ToolService::OnScannerStatusChanged(SledScanner* /*scanner*/, int status) {
    if (status != statusConnected) {
        // Cleared before the delegate is told, so a ConnectionDevice call made from there searches
        // and claims again instead of reusing the lost sled.
        scannerConnected = false;
        mode = modeNone;
    }
    if (scannerConnected)
        return;
    Tools::showTextToast(QStringLiteral("DensoSP1 Disconnect"));
    if (DensoSP1ToolServiceDelegate* receiver = delegate())
        receiver->DensoSP1DeviceDisconnect();
}

void DensoSP1ToolService::OnBarcodeDataReceived(SledScanner* /*scanner*/,
                                                const QList<SledBarcodeRecord>& records) {
    if (records.isEmpty())
        qCInfo(lcDevices) << "SP1 sled: a barcode event without records";
    for (const SledBarcodeRecord& record : records) {
        const QString type = Tools::SP1BarcodeType(record.symbologyLetter);
        if (type.isEmpty())
            qCInfo(lcDevices) << "SP1 sled: unknown symbology letter" << record.symbologyLetter;
        // The delegate is looked up for each record because handling one may replace or destroy
        // it. A record with an unknown letter is still delivered, with an empty type.
        if (DensoSP1ToolServiceDelegate* receiver = delegate())
            receiver->SP1BarcodeData(Tools::decodeTextExactly(record.data, sledCodePage), type);
    }
}

void DensoSP1ToolService::OnRFIDDataReceived(SledScanner* /*scanner*/, const QList<SledTagRecord>& records) {
    if (records.isEmpty())
        qCInfo(lcDevices) << "SP1 sled: an RFID event without tags";
    for (const SledTagRecord& record : records) {
        // Each byte becomes two lower-case hexadecimal digits: the bytes E2 80 arrive as "e280".
        if (DensoSP1ToolServiceDelegate* receiver = delegate())
            receiver->SP1RfidData(QString::fromLatin1(record.uii.toHex()));
    }
}

// Forgets the sled and the delegate without sending the sled anything. An open reader has to be
// closed with closeScanMode beforehand, since the close methods return early once the readers are
// gone.
void DensoSP1ToolService::reset() {
    scannerConnected = false;
    mode = modeNone;
    scanner.reset();
    barcodeReader.reset();
    rfidReader.reset();
    delegate_ = nullptr;
}
