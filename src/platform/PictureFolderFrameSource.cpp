/*
 * Plays the files of a folder as camera frames, driven by one repeating timer. start() lists the
 * files once, each tick emits the held picture, and a new one is decoded when its frames are used
 * up. Files added to the folder later appear only after a stop and a new start.
 */
#include "platform/PictureFolderFrameSource.h"

#include "core/Logging.h"

#include <QDir>
#include <QImageReader>

PictureFolderFrameSource::PictureFolderFrameSource(const QString& folder, QObject* parent)
    : CameraFrameSource(parent), folder_(folder) {
    timer_.setInterval(frameIntervalMs);
    connect(&timer_, &QTimer::timeout, this, &PictureFolderFrameSource::deliverFrame);
}

void PictureFolderFrameSource::start() {
    if (timer_.isActive())
        return;
    const QDir dir(folder_);
    if (!dir.exists()) {
        qCWarning(lcPlatform) << "camera picture folder missing:" << folder_;
        emit failed(QStringLiteral("camera picture folder missing"));
        return;
    }
    files_ = dir.entryList(QDir::Files | QDir::Readable, QDir::Name);
    fileIndex_ = 0;
    // Zero makes the first tick load a picture instead of counting on from an earlier run.
    framesLeft_ = 0;
    timer_.start();
}

void PictureFolderFrameSource::stop() {
    timer_.stop();
    picture_ = QImage();
}

void PictureFolderFrameSource::deliverFrame() {
    if (framesLeft_ == 0) {
        picture_ = nextPicture();
        framesLeft_ = framesPerPicture;
    }
    --framesLeft_;
    if (!picture_.isNull())
        emit frameArrived(picture_);
}

// The next readable picture after the current one, wrapping round; a file that is not one is
// dropped from the round. Null when the folder holds none.
QImage PictureFolderFrameSource::nextPicture() {
    while (!files_.isEmpty()) {
        // The index can equal the list's size after the last entry was shown or dropped: with 3
        // files, 3 wraps to 0.
        fileIndex_ %= files_.size();
        const QString name = files_.at(fileIndex_);
        QImageReader reader(QDir(folder_).filePath(name));
        const QImage picture = reader.read();
        if (!picture.isNull()) {
            ++fileIndex_;
            return picture.convertToFormat(QImage::Format_ARGB32);
        }
        qCWarning(lcPlatform) << "camera picture skipped:" << name << reader.errorString();
        // The next file slides into this index, so it stays as it is.
        files_.removeAt(fileIndex_);
    }
    return {};
}
