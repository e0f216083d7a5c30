#pragma once

#include <QImage>
#include <QObject>
#include <QSize>
#include <QString>
#include <QStringList>

#include <memory>
#include <optional>

// A source of camera frames. Frames arrive on the owner's thread as QImage::Format_ARGB32, whose bytes
// are B,G,R,A in memory. A source that fails (no device, a camera that stops or goes away) says so
// once through failed() and delivers nothing more until started again.
class CameraFrameSource : public QObject {
    Q_OBJECT

public:
    using QObject::QObject;

    virtual void start() = 0;
    virtual void stop() = 0;
    virtual bool isStarted() const = 0;
    virtual bool hasTorch() const = 0;
    // False when the source has no torch; the torch is left as it was.
    virtual bool setTorchOn(bool on) = 0;
    virtual bool isTorchOn() const = 0;

    static void usePictureFolder(const QString& folder);
    static QString pictureFolder();

    // The picture folder when one is set, else the default camera asked for the format nearest
    // `wanted`; null when neither exists.
    static std::unique_ptr<CameraFrameSource> open(const QSize& wanted);

signals:
    void frameArrived(const QImage& frame);
    void failed(const QString& reason);
};
