// ViewController: what a reader's barcode or tag does to the focused input. A barcode passes the
// symbology check, the before-validate listener and the value check, is written, reaches the scan
// listener and ends the editing 0.1 s later; a tag only reaches the before-validate listener of an
// RFID input.
#include "pagerunner/ViewController.h"

#include "controls/Input.h"
#include "controls/InputControl.h"
#include "core/Globe.h"
#include "core/Logging.h"
#include "core/MainThread.h"
#include "input/PageInputChecks.h"
#include "input/PageReaders.h"
#include "pagelink/HintEntity.h"
#include "pagelink/InputEntity.h"
#include "pagerunner/ReaderBarcodeEntry.h"

#include <chrono>

namespace {

constexpr std::chrono::milliseconds editDoneDelay{100};

} // namespace

void ViewController::readerScan(const ScanRead& read) {
    if (read.kind == ScanRead::Kind::Barcode) {
        acceptReaderBarcode(*read.reader, read.text, read.symbology);
        return;
    }
    const QString tag = read.text.value_or(QString());
    if (!read.reader->queuesTags) {
        acceptReaderTag(tag);
        return;
    }
    runOnMain([self = QPointer<ViewController>(this), tag] {
        if (self)
            self->acceptReaderTag(tag);
    });
}

void ViewController::acceptReaderBarcode(const ReaderBarcodeEntry& entry, const std::optional<QString>& text,
                                         const QString& name) {
    completePageBuild();
    Globe* globe = Globe::getInstall();
    const QPointer<QWidget> input = globe->currentInput.get();
    InputControl* control = InputControl::of(input);
    if (!control || (!entry.servesRichBox && !qobject_cast<Input*>(input))) {
        readers().barcodeUntaken();
        return;
    }
    if (entry.refreshesList)
        control->getCurrentInputCanScanBarcodeTypes();
    // Empty entries of the list stand for switched-off symbologies, never for an unnamed one.
    if (entry.checksSymbology && (name.isEmpty() || !control->supportBarcode.contains(name.toUpper()))) {
        playBadHint(input);
        return;
    }
    if (!text) {
        qCWarning(lcInput) << entry.reader << "barcode of symbology" << name << "is no code page 932 text";
        playBadHint(input);
        return;
    }
    QString value = *text;
    if (const std::optional<QString> mirrorValue = scriptHooks->scanBeforeValidate(input, value, name);
        input && mirrorValue && *mirrorValue != inputText(input))
        value = *mirrorValue;
    if (!input)
        return;
    if (!inputChecks().validateInputValue(value, control->inputEntity, input)) {
        playBadHint(input);
        return;
    }
    setInputText(input, value);
    control->isScanCode = true;
    setInputscanBarcodeType(input, name);
    scriptHooks->scanned(input, inputText(input), name);
    if (globe->JSSetFocusBool)
        return;
    // Works on whatever input has the focus then; a page arrival drops it.
    readers().endEditingAfter(editDoneDelay, [this] { inputEditDone(nullptr); });
}

void ViewController::acceptReaderTag(const QString& tag) {
    completePageBuild();
    QWidget* input = Globe::getInstall()->currentInput.get();
    const InputControl* control = InputControl::of(input);
    if (!control || control->inputEntity->bar != ReaderScanModes::rfid ||
        !scriptHooks->hasScanBeforeValidate(input))
        return;
    scriptHooks->scanBeforeValidate(input, tag.toLower(), QString());
}

void ViewController::playBadHint(QWidget* input) {
    const std::shared_ptr<InputEntity> entity = inputEntity(input);
    if (const std::shared_ptr<HintEntity> bad = entity ? entity->badHintEntity.lock() : nullptr)
        disptachHint(bad);
}
