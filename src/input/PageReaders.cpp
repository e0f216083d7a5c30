/*
 * Connects the device services to the page: the entries are registered as the services' delegates,
 * and what they read comes back through take or takeScannerText. There a guard decides between
 * handing the read to the scan sink, playing the cannot-scan notice and dropping it. Delegates are
 * set again when a page arrives or a dialog hands back, so that reports reach the controller now
 * in charge.
 */
#include "input/PageReaders.h"

#include "controls/Input.h"
#include "core/Globe.h"
#include "core/MainThread.h"
#include "pagelink/HintEntity.h"
#include "pagelink/RequestFlow.h"
#include "pagerunner/ViewController.h"

namespace {

constexpr int scannerScanType = 1;

// A running commit counts only when the request is the page's own; with any other request in
// flight barcodes are still admitted.
ReaderBarcodeGuard::Flags readerFlags() {
    const Globe* globe = Globe::getInstall();
    return {globe->isCommit && RequestFlow::pageOwnsRequest(), globe->isRunCantScan};
}

} // namespace

PageReaders::PageReaders(ViewController& page)
    : sink_(page), hooks_(page.scriptHooks), camera_(page), colorCode_(page) {}

PageReaders::~PageReaders() = default;

void PageReaders::controllerLoaded(bool mainPage) {
    if (mainPage) {
        AsReaderToolService* gun = AsReaderToolService::getInstance();
        gun->AsrederInstall();
        gun->setDelegate(&gun_);
        DensoSP1ToolService::getInstance()->setDelegate(&sp1_);
    }
    openScannerEntries();
    addAsReaderScan();
}

void PageReaders::openScannerEntries() {
    cordless_.open(this);
    BlueToothService::getInstance()->setBlueToothDataDelegate(&ble_);
}

void PageReaders::closeScannerEntries() {
    cordless_.close();
}

void PageReaders::addAsReaderScan() {
    sled_.open();
}

void PageReaders::pageArrived(bool mainPage) {
    // A pending editing end would run on whatever input has the focus by then, now one of the
    // arriving page, and until it ran every barcode would be refused.
    readerBarcodeGuard_.dropEditingEnd();
    if (mainPage) {
        AsReaderToolService::getInstance()->setDelegate(&gun_);
        RFIDReadWrite::getInstence()->setDelegate(&sled_);
    }
    BlueToothService::getInstance()->setBlueToothDataDelegate(&ble_);
}

void PageReaders::pageScriptStarted(bool drivesSP1Sled) {
    // As when it begins editing: a multi-line input starts neither.
    const QPointer<QWidget> input = Globe::getInstall()->currentInput.get();
    // The cast of a null pointer is null, so this also returns when there is no current input.
    if (!qobject_cast<Input*>(input))
        return;
    AsReaderStartScan(input);
    if (input && drivesSP1Sled)
        SP1StartScan(input);
}

void PageReaders::takeBackFromDialog() {
    RFIDReadWrite::getInstence()->setDelegate(&sled_);
    BlueToothService::getInstance()->setBlueToothDataDelegate(&ble_);
}

void PageReaders::editingBegan(QWidget* input, bool drivesSP1Sled) {
    // The call runs later, when the page or the input may already be gone, hence the guarded
    // pointers and the second test between the two starts.
    runOnMain([self = QPointer<PageReaders>(this), started = QPointer<QWidget>(input), drivesSP1Sled] {
        if (!self || !started)
            return;
        self->AsReaderStartScan(started);
        if (self && started && drivesSP1Sled)
            self->SP1StartScan(started);
    });
}

void PageReaders::focusMoved(QWidget* input) {
    sled_.switchTo(input);
}

void PageReaders::take(const ScanRead& read) {
    // Tags skip the guard, so they reach the sink even during a page request or before a pending
    // editing end.
    if (read.kind == ScanRead::Kind::Tag)
        return sink_.readerScan(read);
    // Capturing read by reference is sound because answer calls the function before it returns, or
    // not at all.
    answer(readerBarcodeGuard_.admit(readerFlags()), [this, &read] { sink_.readerScan(read); });
}

void PageReaders::barcodeUntaken() {
    // The empty function is never called, as refuse returns only Drop or CantScanNotice.
    answer(ReaderBarcodeGuard::refuse(readerFlags()), {});
}

void PageReaders::endEditingAfter(std::chrono::milliseconds delay, std::function<void()> end) {
    readerBarcodeGuard_.endEditingAfter(delay, std::move(end));
}

bool PageReaders::hasScanBeforeValidate(QWidget* input) const {
    return hooks_->hasScanBeforeValidate(input);
}

void PageReaders::takeScannerText(const QString& text) {
    const Globe* globe = Globe::getInstall();
    answer(scannerScanGuard.admit({RequestFlow::refusesRequests(RequestFlow::currentConditions()),
                                   globe->isRunCantScan, globe->isHint}),
           [this, &text] { sink_.barcodeData(text, scannerScanType); });
}

void PageReaders::answer(ScannerScanGuard::Outcome outcome, const std::function<void()>& accept) {
    switch (outcome) {
    case ScannerScanGuard::Outcome::Accept:
        accept();
        return;
    case ScannerScanGuard::Outcome::CantScanNotice:
        // With this as the context object, the notice is cancelled if the readers are destroyed
        // first.
        QTimer::singleShot(0, this, [this] { sink_.playZbarCantScanNoticeVoice(); });
        return;
    case ScannerScanGuard::Outcome::Drop:
        return;
    }
}

void CameraReaderEntry::readerView(ZbarReaderView* view, const QList<ZbarSymbol>& symbols,
                                   const QImage& image) {
    page_.readerView(view, symbols, image);
}

void ColorCodeEntry::sendValueAndPlayZbarNoticeVoice(const std::shared_ptr<HintEntity>& hint) {
    page_.sendValueAndPlayZbarNoticeVoice(hint);
}
