/*
 * Shows camera frames as they arrive and passes some of them to a barcode scan off the main
 * thread. takeFrame() stores the frame for painting and starts a scan if none is running;
 * deliver() takes the result back and tells the delegate. start() and stop() each change run_,
 * which ties a result to the run its frame came from.
 */
#include "platform/ZbarReaderView.h"

#include "core/Logging.h"
#include "core/MainThread.h"
#include "platform/CameraNotice.h"

#include <QApplication>
#include <QPainter>

ZbarReaderView::ZbarReaderView(std::unique_ptr<CameraFrameSource> source, QWidget* parent)
    : QWidget(parent), source_(std::move(source)) {
    if (!source_)
        return;
    connect(source_.get(), &CameraFrameSource::frameArrived, this, &ZbarReaderView::takeFrame);
    connect(source_.get(), &CameraFrameSource::failed, this, &ZbarReaderView::sourceFailed);
}

ZbarReaderView::~ZbarReaderView() {
    stop();
}

void ZbarReaderView::start() {
    if (started_)
        return;
    started_ = true;
    failed_ = false;
    // If a scan begins in run 1, a stop and a new start make it 3, so the old result no longer
    // matches; started_ alone would let it through.
    ++run_;
    if (source_)
        source_->start();
}

void ZbarReaderView::stop() {
    if (!started_)
        return;
    started_ = false;
    ++run_;
    if (source_)
        source_->stop();
}

void ZbarReaderView::setTorchMode(bool on) {
    if (source_ && source_->hasTorch())
        source_->setTorchOn(on);
}

void ZbarReaderView::switchOffAllTorches() {
    for (QWidget* top : QApplication::topLevelWidgets())
        for (ZbarReaderView* view : top->findChildren<ZbarReaderView*>())
            view->setTorchMode(false);
}

void ZbarReaderView::takeFrame(const QImage& frame) {
    if (!started_ || frame.isNull())
        return;
    // Kept after stop() too, so the last frame stays visible.
    shown_ = frame;
    update();
    if (scanning_)
        return;
    // Not reset by stop() or start(): after a quick restart, scanning waits until the old scan has
    // come back, so the shared scanner never has two frames at once.
    scanning_ = true;
    // The worker holds its own reference to the scanner, which therefore outlives a view destroyed
    // during the scan.
    runOffMain(
        this, [frame, scanner = scanner_] { return scanner->scan(frame); },
        [this, run = run_, frame](const QList<ZbarSymbol>& symbols) { deliver(run, symbols, frame); });
}

void ZbarReaderView::deliver(quint64 run, const QList<ZbarSymbol>& symbols, const QImage& frame) {
    // Cleared before the checks, since a discarded result must also make room for the next scan.
    scanning_ = false;
    if (run != run_ || !started_ || symbols.isEmpty() || !delegate_)
        return;
    delegate_->readerView(this, symbols, frame);
}

void ZbarReaderView::sourceFailed(const QString& reason) {
    qCWarning(lcPlatform) << "reader view without frames:" << reason;
    // Shows the notice in place of frames until the next start() clears the flag.
    failed_ = true;
    shown_ = QImage();
    update();
}

void ZbarReaderView::paintEvent(QPaintEvent* /*event*/) {
    QPainter painter(this);
    if (!source_ || failed_) {
        painter.fillRect(rect(), Qt::black);
        painter.setPen(Qt::white);
        painter.drawText(rect(), Qt::AlignCenter | Qt::TextWordWrap, CameraNotice::text());
        return;
    }
    if (shown_.isNull())
        return;
    // A 640 x 480 frame in a 400 x 400 view becomes 400 x 300, placed 50 pixels from the top.
    const QSize size = shown_.size().scaled(this->size(), Qt::KeepAspectRatio);
    const QRect target(QPoint((width() - size.width()) / 2, (height() - size.height()) / 2), size);
    painter.drawImage(target, shown_);
}
