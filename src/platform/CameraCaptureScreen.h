#pragma once

#include "platform/ImagePicker.h"

#include <QImage>
#include <QWidget>

#include <memory>

class CameraFrameSource;
class QLabel;
class QPushButton;

// The camera side of the image picker: a viewfinder over the whole window with a shutter and a
// cancel button. The shutter takes the frame on show; either button closes the screen and answers.
class CameraCaptureScreen : public QWidget {
    Q_OBJECT
public:
    // Opens the screen over the window; without a camera it shows the camera notice and closes
    // by itself after a while, answering a cancel.
    static CameraCaptureScreen* open(QWidget* window, ImagePicker::Completion done);
    ~CameraCaptureScreen() override;

    void shutter();
    void cancel();
    const QImage& currentFrame() const { return frame_; }

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    CameraCaptureScreen(QWidget* window, std::unique_ptr<CameraFrameSource> source,
                        ImagePicker::Completion done);
    void showFrame(const QImage& frame);
    void showNoCamera();
    void finish(const std::optional<ImagePickerInfo>& answer);
    void placeControls();

    std::unique_ptr<CameraFrameSource> source_;
    ImagePicker::Completion done_;
    QImage frame_;
    QLabel* viewfinder_;
    QPushButton* shutter_;
    QPushButton* cancel_;
};
