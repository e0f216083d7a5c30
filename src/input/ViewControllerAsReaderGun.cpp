// ViewController: the AsReader gun follows the focused input (barcodes or RFID tags) and hands its
// reads to the reader scan acceptance.
#include "pagerunner/ViewController.h"

#include "controls/Input.h"
#include "controls/InputControl.h"
#include "controls/RichBox.h"
#include "core/Tools.h"
#include "input/ReaderBarcodeEntry.h"
#include "pagelink/InputEntity.h"

// Sets the gun to the mode the focused input wants; widgets other than Input and RichBox leave it
// unchanged.
void ViewController::AsReaderStartScan(QWidget* input) {
    AsReaderToolService* gun = AsReaderToolService::getInstance();
    InputControl* control = InputControl::of(input);
    if (!gun->mAsReaderGUN() || !control || !(qobject_cast<Input*>(input) || qobject_cast<RichBox*>(input)))
        return;
    const int scanMode = control->inputEntity->bar;
    // An RFID input without the hook fails this test and goes on to the readsBarcodes() check, so
    // the gun may keep its former mode.
    if (scanMode == ReaderScanModes::rfid && scriptHooks->hasScanBeforeValidate(input)) {
        gun->setScanMode(AsReaderToolService::modeRfid);
        // Emptying the list lets a tag that was read for the previous input count again for this
        // one.
        if (gun->rfidArray)
            gun->rfidArray->clear();
    } else if (ReaderScanModes::readsBarcodes(scanMode)) {
        control->getCurrentInputCanScanBarcodeTypes();
        gun->setScanMode(AsReaderToolService::modeBarcode);
    }
}

void ViewController::BarcodeDetectBarcode(quint32 type, const QString& /*codeId*/, const QString& barcode) {
    acceptReaderBarcode(ReaderBarcodeEntries::asReaderGun, barcode,
                        Tools::AsReaderBarcodeType(QString::number(type)));
}

// While rfidArray holds a list, a tag is handed on once until the list is cleared: reads A, B, A
// pass on A and B. Without a list, repeats pass too.
void ViewController::RfidreadTag(const QString& tag, float /*rssi*/, float /*phase*/, float /*frequency*/) {
    // Taken by reference, so that the append below lands in the service's own list.
    std::optional<QStringList>& reported = AsReaderToolService::getInstance()->rfidArray;
    if (reported) {
        if (reported->contains(tag))
            return;
        reported->append(tag);
    }
    acceptReaderTag(tag);
}
