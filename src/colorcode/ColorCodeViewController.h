#pragma once

#include "colorcode/ColorCodeList.h"
#include "controls/BaseViewController.h"

#include <QPointer>
#include <QTimer>

#include <memory>

class CameraFrameSource;
class ColorCodePicture;
class ColourCodeDecodeLoop;
struct ColourCodeDecodedFrame;
class QLabel;
class QPushButton;
class QScrollArea;

// The camera screen for printed colour codes: shows each decoded frame with its codes outlined,
// lists the identifiers read, and on confirm hands them to the page controller that opened it.
class ColorCodeViewController : public BaseViewController {
    Q_OBJECT
public:
    static constexpr int rowPitch = 60;
    static constexpr int rowHeight = 55;
    static constexpr int resultPauseMs = 1000;

    // Without a source the screen opens the camera (or the picture folder) when it appears.
    explicit ColorCodeViewController(std::unique_ptr<CameraFrameSource> source = nullptr,
                                     QWidget* parent = nullptr);
    ~ColorCodeViewController() override;

    // The page controller in charge; it must adopt ColorCodeViewControllerDelegate.
    QPointer<QObject> colorCodeDelegate;

    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;
    bool shouldAutorotate() const override { return false; }

    void decodeDone(ColourCodeDecodedFrame frame);
    void resetTotalColorcodeArray(const QStringList& frame);
    void showColorCodestring();
    void removeCodeStringView(int tag);
    void torchButtonAction();
    void confirmCodeArray();
    void cancleAndBack();

    const ColorCodeList& totalColorcodeArray() const { return list_; }
    bool isTorchOn() const { return torchOn_; }
    ColorCodePicture* cameraView() const { return cameraView_; }
    QScrollArea* scrollerView() const { return scrollerView_; }
    QLabel* showColorCodeTotalLabel() const { return totalLabel_; }
    QPushButton* confirmCodeButton() const { return confirmButton_; }
    QPushButton* cancleButton() const { return cancelButton_; }
    QPushButton* torchButton() const { return torchButton_; }
    CameraFrameSource* frameSource() const { return source_.get(); }
    // Frames are let go for a second after a frame with codes.
    bool isCameraPaused() const { return resumeTimer_.isActive(); }

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void connectSource();
    void showNoCamera();
    void placeViews();
    void styleButtons();
    void setTorchImage(const QString& image);
    void pauseCamera();
    void back();

    std::unique_ptr<CameraFrameSource> source_;
    std::unique_ptr<ColourCodeDecodeLoop> decodeLoop_;
    ColorCodeList list_;
    bool torchOn_ = false;
    QTimer resumeTimer_;
    ColorCodePicture* cameraView_;
    QScrollArea* scrollerView_;
    QWidget* rows_;
    QLabel* totalLabel_;
    QPushButton* confirmButton_;
    QPushButton* cancelButton_;
    QPushButton* torchButton_;
};
