#pragma once

#include "platform/CameraFrameSource.h"

#include <QCamera>
#include <QCameraDevice>
#include <QMediaCaptureSession>
#include <QMediaDevices>
#include <QVideoSink>

class QVideoFrame;

// A camera through Qt Multimedia, set to the format nearest the size asked for.
class QtCameraFrameSource : public CameraFrameSource {
    Q_OBJECT

public:
    QtCameraFrameSource(const QCameraDevice& device, const QSize& wanted, QObject* parent = nullptr);

    void start() override;
    void stop() override;
    bool isStarted() const override { return started_; }
    bool hasTorch() const override;
    bool setTorchOn(bool on) override;
    bool isTorchOn() const override;

    // The index of the size nearest `wanted`; -1 for an empty list.
    static qsizetype nearestSize(const QList<QSize>& sizes, const QSize& wanted);

private:
    void takeFrame(const QVideoFrame& frame);
    void fail(const QString& reason);
    void checkDevicePresent();

    QCameraDevice device_;
    QCamera camera_;
    QMediaCaptureSession session_;
    QVideoSink sink_;
    QMediaDevices devices_;
    bool started_ = false;
};
