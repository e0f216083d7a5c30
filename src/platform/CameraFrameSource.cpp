/*
 * Chooses where camera frames come from. The picture folder is one setting for the whole process,
 * read at each open(), and it wins over a real camera.
 */
#include "platform/CameraFrameSource.h"

#include "platform/PictureFolderFrameSource.h"
#include "platform/QtCameraFrameSource.h"

#include <QMediaDevices>

namespace {

QString& pictureFolderSetting() {
    static QString folder;
    return folder;
}

} // namespace

void CameraFrameSource::usePictureFolder(const QString& folder) {
    pictureFolderSetting() = folder;
}

QString CameraFrameSource::pictureFolder() {
    return pictureFolderSetting();
}

// The wanted size reaches only the camera; the picture folder source is not told it.
std::unique_ptr<CameraFrameSource> CameraFrameSource::open(const QSize& wanted) {
    if (!pictureFolder().isEmpty())
        return std::make_unique<PictureFolderFrameSource>(pictureFolder());
    const QCameraDevice device = QMediaDevices::defaultVideoInput();
    if (device.isNull())
        return nullptr;
    return std::make_unique<QtCameraFrameSource>(device, wanted);
}
