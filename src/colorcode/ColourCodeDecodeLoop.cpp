/*
 * Moves camera frames through two worker threads and brings the results back to the main thread. A
 * frame is copied on the first thread, decoded on the second and then delivered. A shared atomic
 * flag is claimed before the copy and held until delivery has been dealt with, which keeps one
 * frame in the pipeline at a time.
 */
#include "colorcode/ColourCodeDecodeLoop.h"

#include "colorcode/ColourCodeDecoder.h"
#include "colorcode/ColourCodeFrameCopy.h"
#include "core/FatalErrorHandler.h"
#include "core/Logging.h"
#include "core/MainThread.h"

#include <QElapsedTimer>
#include <QPointer>

namespace {

using SharedImage = std::shared_ptr<ColourCodeImage>;

// Decode thread: the decoder's result array lives here, and only the found records travel on.
ColourCodeDecodedFrame decode(const ColourCodeImage* image, QImage picture) {
    // Reused between frames on this thread, so the full-size result array is not allocated for
    // each decode.
    thread_local std::vector<codes> buffer(kColourCodeMaxResults);
    QElapsedTimer clock;
    clock.start();
    int count = 0;
    ColourCodeDecode(image, buffer.data(), &count);
    qCDebug(lcColorCode) << "decoded" << image->width << "x" << image->height << "codes" << count << "in"
                         << clock.nsecsElapsed() / 1000 << "us";
    return {std::move(picture), std::vector<codes>(buffer.begin(), buffer.begin() + count)};
}

// Returns null when the frame cannot be copied; the caller must then give up its claim on the
// flag.
SharedImage copyFrame(const QImage& frame) {
    QElapsedTimer clock;
    clock.start();
    ColourCodeFrameCopy copy = ColourCodeFrameCopy::fromFrame(frame);
    if (!copy.error.isEmpty()) {
        qCWarning(lcColorCode) << "frame dropped:" << copy.error;
        return nullptr;
    }
    qCDebug(lcColorCode) << "frame copied in" << clock.nsecsElapsed() / 1000 << "us";
    return SharedImage(copy.image.release(), ColourCodeImageRelease());
}

} // namespace

ColourCodeDecodeLoop::ColourCodeDecodeLoop(OnDecoded onDecoded, QObject* parent)
    : QObject(parent), onDecoded_(std::move(onDecoded)),
      decoding_(std::make_shared<std::atomic<bool>>(false)), frameContext_(std::make_unique<QObject>()),
      decodeContext_(std::make_unique<QObject>()) {
    frameQueue_.setObjectName(QStringLiteral("myqueue"));
    decodeThread_.setObjectName(QStringLiteral("colourcode-decode"));
    // Must come before start(), as a running thread keeps its stack size.
    decodeThread_.setStackSize(decodeStackBytes);
    // Calls queued to a context object run on the thread it lives in.
    frameContext_->moveToThread(&frameQueue_);
    decodeContext_->moveToThread(&decodeThread_);
    FatalErrorHandler::coverWhenStarted(frameQueue_);
    FatalErrorHandler::coverWhenStarted(decodeThread_);
    frameQueue_.start();
    decodeThread_.start();
}

ColourCodeDecodeLoop::~ColourCodeDecodeLoop() {
    // Work still queued never runs; a decode under way ends before the threads are gone.
    frameQueue_.quit();
    decodeThread_.quit();
    frameQueue_.wait();
    decodeThread_.wait();
}

void ColourCodeDecodeLoop::takeFrame(const QImage& frame) {
    // The raw pointer stays valid because the destructor waits for both threads before the context
    // objects are destroyed.
    QObject* decodeContext = decodeContext_.get();
    QPointer<ColourCodeDecodeLoop> self(this);
    QMetaObject::invokeMethod(
        frameContext_.get(),
        [decoding = decoding_, decodeContext, self, frame] {
            // Tests and claims in one atomic step. If the old value was true, a frame is already
            // under way and this one is dropped.
            if (decoding->exchange(true))
                return;
            SharedImage image = copyFrame(frame);
            if (!image) {
                // No decode will follow to release the flag, so it is released here.
                decoding->store(false);
                return;
            }
            QMetaObject::invokeMethod(
                decodeContext,
                [self, image, frame] {
                    ColourCodeDecodedFrame decoded = decode(image.get(), frame);
                    // `self` is checked on the main thread. The flag stays set across this hop, so
                    // a new frame cannot start before delivery.
                    runOnMain([self, decoded = std::move(decoded)]() mutable {
                        if (self)
                            self->deliver(std::move(decoded));
                    });
                },
                Qt::QueuedConnection);
        },
        Qt::QueuedConnection);
}

// A receiver has to call finishDecode() when it is done, or later frames keep being dropped.
// Without a receiver the flag is released at once.
void ColourCodeDecodeLoop::deliver(ColourCodeDecodedFrame frame) {
    if (onDecoded_)
        onDecoded_(std::move(frame));
    else
        finishDecode();
}
