// DialogViewController: the AsReader sled's reads on a dialog page are written into the focused
// input and then go through the scan sink, barcodes with type 100, tags with type 0.
#include "pagerunner/DialogViewController.h"

#include "controls/Input.h"
#include "controls/InputControl.h"
#include "controls/RichBox.h"
#include "core/Globe.h"
#include "core/Logging.h"
#include "input/PageInputChecks.h"
#include "input/PageReaders.h"
#include "pagelink/InputEntity.h"

namespace {

constexpr int barcodeSinkType = 100;
constexpr int tagSinkType = 0;
constexpr int rfidScanMode = 4;

} // namespace

void DialogViewController::readerScan(const ScanRead& read) {
    // The sled is recognised by the address of its reader object; reads of other readers take the
    // base class's path.
    if (read.reader != &ReaderBarcodeEntries::asReaderSled) {
        ViewController::readerScan(read);
        return;
    }
    if (read.kind == ScanRead::Kind::Tag) {
        // A tag without text goes on as an empty text, unlike a barcode, which is dropped.
        writeSledScanThroughSink(read.text.value_or(QString()), QStringLiteral("rfid"), tagSinkType);
        return;
    }
    if (!read.text) {
        qCWarning(lcInput) << "AsReader sled barcode is no code page 932 text; dropped";
        return;
    }
    writeSledScanThroughSink(*read.text, QStringLiteral("barcode"), barcodeSinkType);
}

void ViewController::writeSledScanThroughSink(QString text, const QString& scanType, int sinkType) {
    // Held as a QPointer because a script or a text change may delete the input; it then turns
    // null, and the checks further down stop the work.
    const QPointer<QWidget> input = Globe::getInstall()->currentInput.get();
    InputControl* control = InputControl::of(input);
    if (!control || !control->inputEntity) {
        if (sinkType == barcodeSinkType)
            readers().barcodeUntaken();
        return;
    }
    // A barcode never reaches an RFID input, nor a tag any other input.
    if ((control->inputEntity->bar == rfidScanMode) != (sinkType == tagSinkType))
        text.clear();
    // A scan of the wrong kind goes on with its text emptied: the script hooks are skipped, but an
    // Input or RichBox is set to the empty text and the sink is still called.
    control->isScanCode = true;
    const bool pageScript = scriptHooks->hasPageScript();
    if (pageScript && !text.isEmpty() && scriptHooks->hasScanBeforeValidate(input))
        scriptHooks->scanBeforeValidate(input, text, scanType);
    else if (qobject_cast<Input*>(input) || qobject_cast<RichBox*>(input))
        setInputText(input, text);
    if (!input)
        return;
    // Read back from the input, since the script or the input itself may have made something else
    // of the scanned text.
    const QString value = inputText(input);
    if (pageScript && !text.isEmpty())
        scriptHooks->scanned(input, value, scanType);
    if (!input)
        return;
    // This value was read before the scanned hook ran, so writing it again replaces what the hook
    // may have put into the input.
    setInputText(input, value);
    barcodeData(inputText(input), sinkType);
    // The current input is asked for anew because the sink may have moved it; the check applies to
    // the input that is current now.
    if (QWidget* focused = Globe::getInstall()->currentInput.get())
        inputChecks().inputTextValidate(focused);
}
