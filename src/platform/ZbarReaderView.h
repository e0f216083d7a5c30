#pragma once

#include "platform/CameraFrameSource.h"
#include "platform/ZbarScanner.h"

#include <QWidget>

#include <memory>

class ZbarReaderView;

// Told of each frame in which zbar found symbols, on the main thread, while the view is started.
class ZbarReaderViewDelegate {
public:
    virtual ~ZbarReaderViewDelegate() = default;
    virtual void readerView(ZbarReaderView* view, const QList<ZbarSymbol>& symbols, const QImage& image) = 0;
};

// Shows the frames of a camera scaled into its area and reads barcodes in them. zbar works on a
// worker thread, one frame at a time; frames that arrive meanwhile are shown but not scanned, and a
// scan still running when the view stops is thrown away. Without a frame source it shows the
// localised "camera_unavailable".
class ZbarReaderView : public QWidget {
    Q_OBJECT

public:
    // source may be null: no camera.
    explicit ZbarReaderView(std::unique_ptr<CameraFrameSource> source, QWidget* parent = nullptr);
    ~ZbarReaderView() override;

    void setReaderDelegate(ZbarReaderViewDelegate* delegate) { delegate_ = delegate; }
    void start();
    void stop();
    bool isStarted() const { return started_; }
    // Changes the torch when the source has one.
    void setTorchMode(bool on);
    CameraFrameSource* frameSource() const { return source_.get(); }

    // Switches off the torch of every reader view on screen.
    static void switchOffAllTorches();

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void takeFrame(const QImage& frame);
    void sourceFailed(const QString& reason);
    void deliver(quint64 run, const QList<ZbarSymbol>& symbols, const QImage& frame);

    std::unique_ptr<CameraFrameSource> source_;
    std::shared_ptr<ZbarScanner> scanner_ = std::make_shared<ZbarScanner>();
    ZbarReaderViewDelegate* delegate_ = nullptr;
    QImage shown_;
    bool started_ = false;
    bool scanning_ = false;
    bool failed_ = false;
    // Counts the starts, so that a scan begun before a stop delivers nothing after it.
    quint64 run_ = 0;
};
