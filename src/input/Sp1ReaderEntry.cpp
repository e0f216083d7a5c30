// The DENSO SP1 sled follows the focused input (barcode reader or RFID inventory) and hands its reads
// to the page.
#include "input/PageReaders.h"

#include "controls/InputControl.h"
#include "pagelink/InputEntity.h"

// Switches the sled to the mode the input's bar value asks for; a value that is neither RFID nor a
// barcode mode leaves the sled as it is.
void PageReaders::SP1StartScan(QWidget* input) {
    DensoSP1ToolService* sled = DensoSP1ToolService::getInstance();
    InputControl* control = InputControl::of(input);
    if (!sled->scannerConnected || !control)
        return;
    const int scanMode = control->inputEntity->bar;
    if (scanMode == ReaderScanModes::rfid) {
        // Without this hook the sled is not touched, even if it still stands in barcode mode.
        if (!hasScanBeforeValidate(input))
            return;
        // The other mode is closed before the new one is set, and a sled already in the wanted
        // mode is not set again.
        if (sled->mode == DensoSP1ToolService::modeBarcode)
            sled->closeScanMode();
        if (sled->mode != DensoSP1ToolService::modeRfid)
            sled->setScanMode(DensoSP1ToolService::modeRfid);
    } else if (ReaderScanModes::readsBarcodes(scanMode)) {
        control->getCurrentInputCanScanBarcodeTypes();
        if (sled->mode == DensoSP1ToolService::modeRfid)
            sled->closeScanMode();
        if (sled->mode != DensoSP1ToolService::modeBarcode)
            sled->setScanMode(DensoSP1ToolService::modeBarcode);
    }
}

void Sp1ReaderEntry::SP1BarcodeData(const std::optional<QString>& text, const QString& type) {
    readers_.take({ScanRead::Kind::Barcode, &ReaderBarcodeEntries::densoSP1, text, type});
}

// A tag has no symbology, so the type stays empty.
void Sp1ReaderEntry::SP1RfidData(const QString& uii) {
    readers_.take({ScanRead::Kind::Tag, &ReaderBarcodeEntries::densoSP1, uii, QString()});
}
