// ViewController: what a camera read does: the symbology test and record, the scan notices, the
// text, the script listeners, the end of editing and the reader's pause.
#include "pagerunner/ViewController.h"

#include "controls/InputControl.h"
#include "core/Globe.h"
#include "core/Logging.h"
#include "core/RWFile.h"
#include "input/SymbologyRecord.h"
#include "pagelink/HintEntity.h"
#include "pagelink/InputEntity.h"
#include "pagerunner/CommitText.h"
#include "platform/ZbarReaderView.h"

#include <QTimer>

#include <cmath>

namespace {

constexpr int refusesScans = 1;

std::shared_ptr<HintEntity> noticeHint(int time, int delay, int count) {
    auto hint = std::make_shared<HintEntity>();
    hint->method = 15;
    hint->time = time;
    hint->delay = delay;
    hint->count = count;
    return hint;
}

// The reader's pause after a taken read, from "Scan_delayTime" in tenths of a second; a value that
// is no number, or is negative, gives none.
int pauseMilliseconds() {
    QString text =
        RWFile::getInstance()->readSiglePropertiesFromFile(QStringLiteral("Scan_delayTime")).toString();
    if (text.isEmpty())
        text = QStringLiteral("5");
    bool ok = false;
    const double tenths = text.trimmed().toDouble(&ok);
    if (!ok || !std::isfinite(tenths) || tenths <= 0)
        return 0;
    return int(std::lround(std::min(tenths, 1e6) * 100));
}

} // namespace

void ViewController::readerView(ZbarReaderView* view, const QList<ZbarSymbol>& symbols,
                                const QImage& /*image*/) {
    completePageBuild();
    Globe* globe = Globe::getInstall();
    QWidget* input = globe->currentInput.get();
    const QList<QWidget*> inputs = allInputs();
    globe->zbarScankeyboardShow =
        globe->isKeyBoardShowed || (input && !inputs.isEmpty() && inputs.indexOf(input) == inputs.size() - 1);
    if (!isShowScanValue || symbols.isEmpty())
        return;
    const ZbarSymbol& symbol = symbols.first();
    if (!takesCameraRead(symbol, input))
        return;
    writeCameraRead(symbol, input);
    if (globe->JSSetFocusBool) {
        globe->JSSetFocusBool = false;
        return;
    }
    pauseReader(view);
    if (isExistBtn25)
        isShowScanValue = false;
}

// The symbology test and the refusal of an input that takes no scans, each with its notice.
bool ViewController::takesCameraRead(const ZbarSymbol& symbol, QWidget* input) {
    InputControl* control = InputControl::of(input);
    if (!control)
        return true;
    control->getCurrentInputCanScanBarcodeTypes();
    if (!control->supportBarcode.contains(symbol.typeName.toUpper())) {
        playZbarCantScanNoticeVoice();
        return false;
    }
    if (control->inputEntity && control->inputEntity->bar == refusesScans) {
        colseCarema();
        playZbarCantScanNoticeVoice();
        return false;
    }
    return true;
}

void ViewController::writeCameraRead(const ZbarSymbol& symbol, QWidget* input) {
    const std::shared_ptr<HintEntity> notice = noticeHint(2, 1, 1);
    notice->hintType = -1;
    notice->barcode = symbol.data;
    playZbarNoticeVoice(notice);
    const QPointer<QWidget> target(input);
    if (InputControl* control = InputControl::of(input)) {
        setInputText(input, notice->barcode);
        // Marked only now that the read stands in the input.
        control->isScanCode = true;
        setInputscanBarcodeType(input, symbol.typeName);
    }
    if (scriptHooks->hasPageScript()) {
        if (target)
            scriptHooks->scanBeforeValidate(target, inputText(target), symbol.typeName);
        jsOnScanWithValue(symbol.data);
        if (target)
            scriptHooks->scanned(target, inputText(target), symbol.typeName);
    }
    if (!Globe::getInstall()->JSSetFocusBool)
        inputEditDone(nullptr);
}

// The reader rests so that the same code is not read again at once; only a reader still open
// starts again.
void ViewController::pauseReader(ZbarReaderView* view) {
    const QPointer<ZbarReaderView> reader(view);
    if (!reader || reader != readerView())
        return;
    reader->stop();
    QTimer::singleShot(pauseMilliseconds(), reader, [this, reader] {
        if (reader && reader == readerView() && Globe::getInstall()->isOpenZbarScan)
            reader->start();
    });
}

void ViewController::setInputscanBarcodeType(QWidget* input, const QString& barcodeName) {
    InputControl* control = InputControl::of(input);
    if (!control)
        return;
    const Globe* globe = Globe::getInstall();
    control->scanBarcodeType << SymbologyRecord::entryOf(barcodeName, globe->bar2Array.get(),
                                                         globe->bar3Array.get());
}

void ViewController::playZbarNoticeVoice(const std::shared_ptr<HintEntity>& hint) {
    disptachHint(hint);
}

void ViewController::playZbarCantScanNoticeVoice() {
    Globe::getInstall()->isRunCantScan = true;
    disptachHint(noticeHint(4, 2, 2));
}

bool ViewController::jsOnScanWithValue(const QString& value) {
    return scriptHooks->hasPageScript() && scriptHooks->onScan(value);
}

void ViewController::saveParamsValueToMemery(const QString& name, const QString& value) {
    CommitText::remember(name, value);
}
