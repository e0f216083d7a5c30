/*
 * Shows live camera frames over a window and answers the caller's completion with one still
 * picture or with nothing. Each frame from the source goes through showFrame(), which keeps it in
 * frame_ for the shutter. Shutter and cancel both end in finish(), which stops the source, closes
 * the screen and gives the answer. With no source, a timer calls cancel instead.
 */
#include "platform/CameraCaptureScreen.h"

#include "core/Logging.h"
#include "core/Tools.h"
#include "platform/CameraFrameSource.h"
#include "platform/CameraNotice.h"
#include "platform/ResizeFollower.h"

#include <QLabel>
#include <QPushButton>
#include <QTimer>

#include <algorithm>

namespace {

const QSize kWantedFrame(1280, 720);
constexpr int kShutterSide = 64;
// The shutter stands centred in this bar, (96 - 64) / 2 = 16 above and below it.
constexpr int kBarHeight = 96;

} // namespace

// The screen deletes itself on closing, so the returned pointer must not be deleted by the caller
// or used after that.
CameraCaptureScreen* CameraCaptureScreen::open(QWidget* window, ImagePicker::Completion done) {
    auto* screen = new CameraCaptureScreen(window, CameraFrameSource::open(kWantedFrame), std::move(done));
    screen->show();
    screen->raise();
    return screen;
}

CameraCaptureScreen::CameraCaptureScreen(QWidget* window, std::unique_ptr<CameraFrameSource> source,
                                         ImagePicker::Completion done)
    : QWidget(window), source_(std::move(source)), done_(std::move(done)), viewfinder_(new QLabel(this)),
      shutter_(new QPushButton(this)),
      cancel_(new QPushButton(Tools::getLocalizedString(QStringLiteral("camera_cancel")), this)) {
    setAttribute(Qt::WA_DeleteOnClose);
    // A plain widget subclass paints its style sheet background only when asked to.
    setAttribute(Qt::WA_StyledBackground);
    setStyleSheet(
        QStringLiteral("CameraCaptureScreen { background: black; }"
                       "QPushButton#cancel { color: white; background: transparent; border: none; }"));
    viewfinder_->setAlignment(Qt::AlignCenter);
    viewfinder_->setStyleSheet(QStringLiteral("background: black; color: white;"));
    shutter_->setObjectName(QStringLiteral("shutter"));
    shutter_->setFixedSize(kShutterSide, kShutterSide);
    // A radius of half the side, 32 of 64, makes the square button round.
    shutter_->setStyleSheet(QStringLiteral("background: white; border: 4px solid #999; border-radius: %1px;")
                                .arg(kShutterSide / 2));
    cancel_->setObjectName(QStringLiteral("cancel"));
    connect(shutter_, &QPushButton::clicked, this, &CameraCaptureScreen::shutter);
    connect(cancel_, &QPushButton::clicked, this, &CameraCaptureScreen::cancel);
    // A window here cannot refuse a turn: the screen covers it at every size, its buttons in reach.
    if (window)
        ResizeFollower::cover(window, this);
    else
        resize(375, 667);
    placeControls();
    if (!source_) {
        showNoCamera();
        return;
    }
    // Both signals are connected before start(), so that a failure reported while starting still
    // reaches the viewfinder.
    connect(source_.get(), &CameraFrameSource::frameArrived, this, &CameraCaptureScreen::showFrame);
    // A failure leaves the screen open with the reason in place of the picture. A frame that
    // arrived earlier stays in frame_, and the shutter can still take it.
    connect(source_.get(), &CameraFrameSource::failed, this, [this](const QString& reason) {
        qCWarning(lcPlatform) << "the camera failed:" << reason;
        viewfinder_->setText(reason);
    });
    source_->start();
}

// Without a camera the screen says so and answers a cancel when it closes by itself.
void CameraCaptureScreen::showNoCamera() {
    qCWarning(lcPlatform) << "no camera to take a photo with";
    viewfinder_->setText(CameraNotice::text());
    shutter_->hide();
    // With the screen as the timer's context, nothing fires if the screen is gone before the time
    // is up.
    QTimer::singleShot(CameraNotice::closeAfterMs, this, &CameraCaptureScreen::cancel);
}

// A screen destroyed without finish(), for example along with its window, stops the source but
// never calls the completion.
CameraCaptureScreen::~CameraCaptureScreen() {
    if (source_)
        source_->stop();
}

void CameraCaptureScreen::showFrame(const QImage& frame) {
    // Kept at full size for the shutter; only the pixmap on show is scaled to fit.
    frame_ = frame;
    viewfinder_->setPixmap(
        QPixmap::fromImage(frame).scaled(viewfinder_->size(), Qt::KeepAspectRatio, Qt::SmoothTransformation));
}

void CameraCaptureScreen::shutter() {
    // Nothing to take before the first frame.
    if (frame_.isNull())
        return;
    // The deep copy gives the answer pixels of its own, apart from the source's frame.
    finish(ImagePickerInfo{ImagePickerInfo::imageType, frame_.copy()});
}

void CameraCaptureScreen::cancel() {
    finish(std::nullopt);
}

// The completion is moved out and the member emptied before close(), so a second call finds
// nothing to answer. It runs last, from a local, when the screen is already closed and the source
// stopped, so it may open another screen.
void CameraCaptureScreen::finish(const std::optional<ImagePickerInfo>& answer) {
    if (source_)
        source_->stop();
    ImagePicker::Completion done = std::move(done_);
    done_ = nullptr;
    close();
    if (done)
        done(answer);
}

void CameraCaptureScreen::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    placeControls();
}

// No layout manager is at work, so this must run again at each resize. At 375 by 667 the
// viewfinder gets 375 by 571 and the shutter goes to x 155, y 587.
void CameraCaptureScreen::placeControls() {
    viewfinder_->setGeometry(0, 0, width(), height() - kBarHeight);
    shutter_->move((width() - kShutterSide) / 2, height() - kBarHeight + (kBarHeight - kShutterSide) / 2);
    // Cancel takes a finger anywhere around its word, as the shutter does around its middle: its word
    // stands where it did, 16 points in from the edge.
    const int word = cancel_->fontMetrics().horizontalAdvance(cancel_->text());
    // A word 50 wide gives a button 82 wide; one 20 wide would give 52 and is raised to 64.
    cancel_->setGeometry(0, height() - kBarHeight + (kBarHeight - kShutterSide) / 2,
                         std::max(word + 2 * 16, kShutterSide), kShutterSide);
}
