#pragma once

#include "platform/CameraFrameSource.h"

#include <QTimer>

// Stands in for a camera on machines without one: the pictures of a folder in name order, each
// shown for one second as about ten frames, looping. Files that are not readable pictures are
// skipped with a log line. It has no torch.
class PictureFolderFrameSource : public CameraFrameSource {
    Q_OBJECT

public:
    explicit PictureFolderFrameSource(const QString& folder, QObject* parent = nullptr);

    void start() override;
    void stop() override;
    bool isStarted() const override { return timer_.isActive(); }
    bool hasTorch() const override { return false; }
    bool setTorchOn(bool) override { return false; }
    bool isTorchOn() const override { return false; }

    static constexpr int framesPerPicture = 10;
    static constexpr int frameIntervalMs = 100;

private:
    void deliverFrame();
    QImage nextPicture();

    QString folder_;
    QStringList files_;
    qsizetype fileIndex_ = 0;
    QImage picture_;
    int framesLeft_ = 0;
    QTimer timer_;
};
