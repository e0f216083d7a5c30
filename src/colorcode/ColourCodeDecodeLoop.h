#pragma once

#include "colorcode/ColourCodeState.h"

#include <QImage>
#include <QObject>
#include <QThread>

#include <atomic>
#include <functional>
#include <memory>
#include <vector>

// One decoded camera frame: the frame as it was decoded and the codes found in it.
struct ColourCodeDecodedFrame {
    QImage picture;
    std::vector<codes> results;
};

// Takes camera frames on the thread "myqueue" and decodes them one at a time on a long-lived thread
// with a stack the decoder's work areas fit in. A frame that arrives while a decode runs is dropped.
// Each result reaches onDecoded on the main thread; the next decode may start only after
// finishDecode(). Results that come back after the loop is gone are dropped.
class ColourCodeDecodeLoop : public QObject {
    Q_OBJECT
public:
    static constexpr uint decodeStackBytes = 4 * 1024 * 1024;
    using OnDecoded = std::function<void(ColourCodeDecodedFrame)>;

    explicit ColourCodeDecodeLoop(OnDecoded onDecoded, QObject* parent = nullptr);
    ~ColourCodeDecodeLoop() override;

    // Main thread: hands the frame to "myqueue".
    void takeFrame(const QImage& frame);
    void finishDecode() { decoding_->store(false); }
    bool isDecoding() const { return decoding_->load(); }

private:
    void deliver(ColourCodeDecodedFrame frame);

    OnDecoded onDecoded_;
    std::shared_ptr<std::atomic<bool>> decoding_;
    QThread frameQueue_;
    QThread decodeThread_;
    std::unique_ptr<QObject> frameContext_;
    std::unique_ptr<QObject> decodeContext_;
};
