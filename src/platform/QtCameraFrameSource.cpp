/*
 * Turns the frames of a Qt camera into ARGB32 images and emits them through frameArrived. The
 * capture session joins the camera to a video sink, which feeds takeFrame; camera errors and the
 * loss of the device both end in fail. started_, set by start and cleared by stop and fail,
 * decides whether frames and failures reach the listeners.
 */
#include "platform/QtCameraFrameSource.h"

#include "core/Logging.h"

#include <QMediaDevices>
#include <QVideoFrame>

#include <cstdlib>

QtCameraFrameSource::QtCameraFrameSource(const QCameraDevice& device, const QSize& wanted, QObject* parent)
    : CameraFrameSource(parent), device_(device), camera_(device) {
    const QList<QCameraFormat> formats = device.videoFormats();
    QList<QSize> sizes;
    for (const QCameraFormat& format : formats)
        sizes << format.resolution();
    // sizes keeps the order of formats, so the index found in one serves the other; when the
    // device lists no formats, none is set.
    if (const qsizetype nearest = nearestSize(sizes, wanted); nearest >= 0)
        camera_.setCameraFormat(formats.at(nearest));
    session_.setCamera(&camera_);
    session_.setVideoSink(&sink_);
    // The sink may signal from the capture thread; the context object queues the frame to ours.
    connect(&sink_, &QVideoSink::videoFrameChanged, this, &QtCameraFrameSource::takeFrame);
    connect(&camera_, &QCamera::errorOccurred, this,
            [this](QCamera::Error, const QString& text) { fail(text); });
    connect(&devices_, &QMediaDevices::videoInputsChanged, this, &QtCameraFrameSource::checkDevicePresent);
}

qsizetype QtCameraFrameSource::nearestSize(const QList<QSize>& sizes, const QSize& wanted) {
    qsizetype best = -1;
    qint64 bestDistance = 0;
    for (qsizetype i = 0; i < sizes.size(); ++i) {
        // Adds the differences in width and height: for 1280x720 wanted, 640x480 is 640 + 240 =
        // 880 away and beats 1920x1080 at 640 + 360 = 1000. A tie keeps the earlier size.
        const qint64 distance = std::abs(qint64(sizes[i].width()) - wanted.width()) +
                                std::abs(qint64(sizes[i].height()) - wanted.height());
        if (best < 0 || distance < bestDistance) {
            best = i;
            bestDistance = distance;
        }
    }
    return best;
}

void QtCameraFrameSource::start() {
    started_ = true;
    camera_.start();
}

void QtCameraFrameSource::stop() {
    started_ = false;
    camera_.stop();
}

bool QtCameraFrameSource::hasTorch() const {
    return camera_.isTorchModeSupported(QCamera::TorchOn);
}

bool QtCameraFrameSource::setTorchOn(bool on) {
    if (!hasTorch())
        return false;
    camera_.setTorchMode(on ? QCamera::TorchOn : QCamera::TorchOff);
    return true;
}

bool QtCameraFrameSource::isTorchOn() const {
    return camera_.torchMode() == QCamera::TorchOn;
}

void QtCameraFrameSource::takeFrame(const QVideoFrame& frame) {
    // A frame queued before stop can still arrive after it.
    if (!started_ || !frame.isValid())
        return;
    const QImage image = frame.toImage();
    if (image.isNull()) {
        qCWarning(lcPlatform) << "camera frame skipped, format" << frame.pixelFormat();
        return;
    }
    emit frameArrived(image.convertToFormat(QImage::Format_ARGB32));
}

void QtCameraFrameSource::fail(const QString& reason) {
    qCWarning(lcPlatform) << "camera failed:" << reason;
    if (!started_)
        return;
    // Cleared before the signal, so a further error, or the disconnect that follows, is logged but
    // not emitted again.
    started_ = false;
    camera_.stop();
    emit failed(reason);
}

void QtCameraFrameSource::checkDevicePresent() {
    if (!QMediaDevices::videoInputs().contains(device_))
        fail(QStringLiteral("camera disconnected"));
}
