// ViewController: the DENSO SP1 sled follows the focused input (barcode reader or RFID inventory)
// and hands its reads to the reader scan acceptance.
#include "pagerunner/ViewController.h"

#include "controls/InputControl.h"
#include "core/MainThread.h"
#include "input/ReaderBarcodeEntry.h"
#include "pagelink/InputEntity.h"

// Sets the sled's mode by the bar value of the focused input and passes its reads on. SP1StartScan
// does nothing without a connected sled and an input control. Barcodes go directly to
// acceptReaderBarcode, while tags are handed to the main thread for acceptReaderTag.
void ViewController::SP1StartScan(QWidget* input) {
    DensoSP1ToolService* sled = DensoSP1ToolService::getInstance();
    InputControl* control = InputControl::of(input);
    if (!sled->scannerConnected || !control)
        return;
    const int scanMode = control->inputEntity->bar;
    if (scanMode == ReaderScanModes::rfid) {
        if (!scriptHooks->hasScanBeforeValidate(input))
            return;
        // The opposite mode is closed before the new one is set, and a mode already running is not
        // set again.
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

void ViewController::SP1BarcodeData(const std::optional<QString>& text, const QString& type) {
    acceptReaderBarcode(ReaderBarcodeEntries::densoSP1, text, type);
}

void ViewController::SP1RfidData(const QString& uii) {
    // The page may be gone when the job runs, so it holds a guarded pointer and its own copy of
    // the tag.
    runOnMain([self = QPointer<ViewController>(this), uii] {
        if (self)
            self->acceptReaderTag(uii);
    });
}
