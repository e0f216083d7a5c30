// The AsReader gun follows the focused input (barcodes or RFID tags) and hands its reads to the page.
#include "input/PageReaders.h"

#include "controls/Input.h"
#include "controls/InputControl.h"
#include "controls/RichBox.h"
#include "core/Globe.h"
#include "core/Tools.h"
#include "pagelink/InputEntity.h"

void PageReaders::AsReaderStartScan(QWidget* input) {
    AsReaderToolService* gun = AsReaderToolService::getInstance();
    InputControl* control = InputControl::of(input);
    if (!gun->mAsReaderGUN() || !control || !(qobject_cast<Input*>(input) || qobject_cast<RichBox*>(input)))
        return;
    const int scanMode = control->inputEntity->bar;
    if (scanMode == ReaderScanModes::rfid && hasScanBeforeValidate(input)) {
        gun->setScanMode(AsReaderToolService::modeRfid);
        if (gun->rfidArray)
            gun->rfidArray->clear();
    } else if (ReaderScanModes::readsBarcodes(scanMode)) {
        control->getCurrentInputCanScanBarcodeTypes();
        gun->setScanMode(AsReaderToolService::modeBarcode);
    }
}

void AsReaderGunEntry::BarcodeDetectBarcode(quint32 type, const QString& /*codeId*/, const QString& barcode) {
    readers_.take({ScanRead::Kind::Barcode, &ReaderBarcodeEntries::asReaderGun, barcode,
                   Tools::AsReaderBarcodeType(QString::number(type))});
}

void AsReaderGunEntry::RfidreadTag(const QString& tag, float /*rssi*/, float /*phase*/, float /*frequency*/) {
    std::optional<QStringList>& reported = AsReaderToolService::getInstance()->rfidArray;
    if (reported) {
        if (reported->contains(tag))
            return;
        reported->append(tag);
    }
    readers_.take({ScanRead::Kind::Tag, &ReaderBarcodeEntries::asReaderGun, tag, QString()});
}

// A gun that connects while a one-line input is edited reads for it at once, as if that input had
// just taken the focus.
void AsReaderGunEntry::asReaderGunConnected() {
    auto* input = qobject_cast<Input*>(Globe::getInstall()->currentInput.get());
    if (input && input->hasFocus())
        readers_.AsReaderStartScan(input);
}
