/*
 * Runs the scan screen from camera frame to confirmed list. A frame from the source goes to the
 * decode loop unless the pause timer is running. decodeDone shows the result and, when it holds
 * codes, adds them to list_, rebuilds the rows and starts the pause. list_ is the record of what
 * was read, and the rows are only a view made from it. Confirm passes the joined identifiers to
 * the delegate and leaves the screen, while cancel empties the list.
 */
#include "colorcode/ColorCodeViewController.h"

#include "colorcode/ColorCodePicture.h"
#include "colorcode/ColorCodeViewControllerDelegate.h"
#include "colorcode/ColourCodeDecodeLoop.h"
#include "controls/AlertPanel.h"
#include "controls/BaseNavigationController.h"
#include "controls/ColorCodeView.h"
#include "core/Globe.h"
#include "core/Logging.h"
#include "core/MainThread.h"
#include "pagelink/HintEntity.h"
#include "platform/CameraFrameSource.h"
#include "platform/CameraNotice.h"
#include "platform/FingerScrolling.h"

#include <QFontMetrics>
#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QStyle>
#include <QTimer>

#include <algorithm>

namespace {

const QSize kWantedFrame(1280, 720);
constexpr int kButtonBarHeight = 56;
constexpr int kLabelHeight = 32;
constexpr int kMargin = 8;
// The rows of the list that show below the picture at any screen size.
constexpr int kListRows = 3;

// Only the barcode varies between notices. Confirm passes the joined list in it, so several
// identifiers travel in one hint.
std::shared_ptr<HintEntity> scanNotice(const QString& barcode) {
    auto hint = std::make_shared<HintEntity>();
    hint->time = 2;
    hint->delay = 1;
    hint->count = 1;
    hint->method = 15;
    hint->hintType = -1;
    hint->barcode = barcode;
    hint->barCodeType = 1;
    return hint;
}

// Repeats within a frame stay in here; ColorCodeList::add drops them.
QStringList identifiers(const std::vector<codes>& results) {
    QStringList texts;
    for (const codes& r : results)
        texts << QString::number(qint64(r.id));
    return texts;
}

} // namespace

ColorCodeViewController::ColorCodeViewController(std::unique_ptr<CameraFrameSource> source, QWidget* parent)
    : BaseViewController(parent), source_(std::move(source)),
      decodeLoop_(std::make_unique<ColourCodeDecodeLoop>(
          [this](ColourCodeDecodedFrame frame) { decodeDone(std::move(frame)); })),
      cameraView_(new ColorCodePicture(this)), scrollerView_(new QScrollArea(this)), rows_(new QWidget),
      totalLabel_(new QLabel(this)), confirmButton_(new QPushButton(QStringLiteral("确认"), this)),
      cancelButton_(new QPushButton(QStringLiteral("取消"), this)),
      torchButton_(new QPushButton(QStringLiteral("闪光灯"), this)) {
    setObjectName(QStringLiteral("ColorCodeViewController"));
    setAttribute(Qt::WA_StyledBackground);
    setStyleSheet(QStringLiteral("ColorCodeViewController { background: white; }"));
    // The scroll area takes ownership of rows_, which was made without a parent. It does not
    // resize its widget by default, so showColorCodestring sets the size.
    scrollerView_->setWidget(rows_);
    scrollerView_->setFrameShape(QFrame::NoFrame);
    scrollerView_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    FingerScrolling::enable(scrollerView_);
    // Nothing is connected to the timeout: the running timer is itself the pause flag, and frames
    // pass again once isActive turns false.
    resumeTimer_.setSingleShot(true);
    resumeTimer_.setInterval(resultPauseMs);
    connect(confirmButton_, &QPushButton::clicked, this, &ColorCodeViewController::confirmCodeArray);
    connect(cancelButton_, &QPushButton::clicked, this, &ColorCodeViewController::cancleAndBack);
    connect(torchButton_, &QPushButton::clicked, this, &ColorCodeViewController::torchButtonAction);
    // Does nothing when no source was given. viewWillAppear then connects the one it opens, so
    // either way a source is connected once and a frame is not taken twice.
    connectSource();
    loadViewIfNeeded();
}

// The decode thread is stopped before the views it reports to go.
ColorCodeViewController::~ColorCodeViewController() {
    if (source_)
        source_->stop();
    // Left to member order, resumeTimer_ and list_ would be destroyed before the loop, whose
    // callback decodeDone uses both.
    decodeLoop_.reset();
}

void ColorCodeViewController::viewDidLoad() {
    torchOn_ = false;
    // The fonts come first, because placeViews measures them to find the heights.
    styleButtons();
    placeViews();
}

void ColorCodeViewController::viewWillAppear(bool /*animated*/) {
    placeViews();
    if (!source_) {
        // An opened source is kept, so a later appearance only starts it again. After a failure
        // source_ stays null and the next appearance tries to open one again.
        source_ = CameraFrameSource::open(kWantedFrame);
        if (!source_) {
            showNoCamera();
            return;
        }
        connectSource();
    }
    source_->start();
}

// Without a camera the screen says so and goes back to the page by itself.
void ColorCodeViewController::showNoCamera() {
    qCWarning(lcColorCode) << "no camera: the colour code screen closes";
    cameraView_->showNotice(CameraNotice::text());
    // With this as context the call is dropped if the screen is destroyed first. The check for the
    // top controller keeps the delayed pop from closing another screen that has come up meanwhile.
    QTimer::singleShot(CameraNotice::closeAfterMs, this, [this] {
        auto* navigation = qobject_cast<BaseNavigationController*>(parentWidget());
        if (navigation && navigation->topViewController() == this)
            navigation->popViewControllerAnimated(true);
    });
}

void ColorCodeViewController::viewWillDisappear(bool /*animated*/) {
    // Ends a pause still running, so that a screen shown again soon takes frames at once.
    resumeTimer_.stop();
    if (source_)
        source_->stop();
}

void ColorCodeViewController::connectSource() {
    if (!source_)
        return;
    // Frames that arrive during the pause are dropped, not stored, so decoding goes on with a
    // fresh one.
    connect(source_.get(), &CameraFrameSource::frameArrived, this, [this](const QImage& frame) {
        if (!resumeTimer_.isActive())
            decodeLoop_->takeFrame(frame);
    });
    connect(source_.get(), &CameraFrameSource::failed, this,
            [](const QString& reason) { qCWarning(lcColorCode) << "the camera failed:" << reason; });
}

void ColorCodeViewController::decodeDone(ColourCodeDecodedFrame frame) {
    // Must be read before frame.results is moved into the view on the next line.
    const QStringList found = identifiers(frame.results);
    cameraView_->showDecoded(std::move(frame.picture), std::move(frame.results));
    // Stands ahead of the early return, so that a frame without codes finishes its decode too.
    decodeLoop_->finishDecode();
    if (found.isEmpty())
        return;
    qCInfo(lcColorCode) << "codes read:" << found;
    resetTotalColorcodeArray(found);
    showColorCodestring();
    pauseCamera();
}

// After a frame with codes the camera's frames are let go for a while, so that one look does not
// list a code again at once. The camera keeps running: a stop and start would cost a real camera
// its warm-up and take the picture folder back to its first picture.
void ColorCodeViewController::pauseCamera() {
    resumeTimer_.start();
}

void ColorCodeViewController::resetTotalColorcodeArray(const QStringList& frame) {
    list_.add(frame);
}

// Deletes the rows at once and makes them anew from list_, so it must not run inside a click
// handler of one of those rows.
void ColorCodeViewController::showColorCodestring() {
    qDeleteAll(rows_->findChildren<ColorCodeView*>(QString(), Qt::FindDirectChildrenOnly));
    const QStringList& texts = list_.texts();
    // Rows that do not all fit leave room for the scroll bar the list then shows.
    const bool scrolls = rowPitch * int(texts.size()) > scrollerView_->height();
    // With a rowPitch of 60, four rows need 240 pixels. In a list 200 high and 300 wide, a scroll
    // bar 14 wide leaves the rows a width of 286.
    const int width = scrollerView_->width() -
                      (scrolls ? scrollerView_->style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr,
                                                                     scrollerView_->verticalScrollBar())
                               : 0);
    for (int i = 0; i < texts.size(); ++i) {
        auto* row = new ColorCodeView(rows_);
        row->setGeometry(0, rowPitch * i, width, rowHeight);
        // The tag is the row's index in list_. Each rebuild numbers the rows afresh: after row 1
        // of 0 to 2 is removed, the former row 2 carries tag 1.
        row->setTag(i);
        row->setView();
        row->codeStringField->setText(texts.at(i));
        // Queued: the rows are rebuilt, so the pressed button must have returned first. A second
        // press queued meanwhile finds its row gone.
        connect(
            row->deleteCodeViewButton, &QPushButton::clicked, this,
            [this, row = QPointer<ColorCodeView>(row)] {
                if (row)
                    removeCodeStringView(row->tag());
            },
            Qt::QueuedConnection);
        row->show();
    }
    rows_->resize(width, rowPitch * int(texts.size()));
    totalLabel_->setText(list_.totalText());
}

// An index outside the list changes nothing and leaves the rows standing.
void ColorCodeViewController::removeCodeStringView(int tag) {
    if (list_.removeAt(tag))
        showColorCodestring();
}

void ColorCodeViewController::torchButtonAction() {
    if (!source_ || !source_->hasTorch()) {
        auto* alert = new AlertPanel(QString(), QStringLiteral("设备没有闪光灯"), this);
        alert->addAction(QStringLiteral("关闭"), nullptr);
        alert->present(this);
        return;
    }
    // torchOn_ and the button's image change only after the source reports success, so a failed
    // switch leaves both as they were.
    if (!source_->setTorchOn(!torchOn_)) {
        qCWarning(lcColorCode) << "the torch did not switch";
        return;
    }
    torchOn_ = !torchOn_;
    setTorchImage(torchOn_ ? QStringLiteral("colorCode_lightOn.png")
                           : QStringLiteral("colorCode_buttonDefault.png"));
}

void ColorCodeViewController::confirmCodeArray() {
    // The list is joined now, before the screen goes. The lambda holds the hint and a guarded
    // pointer to the delegate but not this, so it does not depend on the screen still existing. A
    // delegate destroyed meanwhile reads as null, and the codes are then only logged. An empty
    // list is handed over as well, with an empty barcode.
    const std::shared_ptr<HintEntity> hint = scanNotice(list_.joined());
    // Hints never block the screen: the page controller plays it from its own event.
    runOnMain([delegate = colorCodeDelegate, hint] {
        if (auto* taker = dynamic_cast<ColorCodeViewControllerDelegate*>(delegate.data()))
            taker->sendValueAndPlayZbarNoticeVoice(hint);
        else
            qCWarning(lcColorCode) << "no page controller takes the colour codes" << hint->barcode;
    });
    back();
}

void ColorCodeViewController::cancleAndBack() {
    list_.clear();
    showColorCodestring();
    // Comes last, because showColorCodestring has just written a count of 0 into the label.
    totalLabel_->clear();
}

void ColorCodeViewController::back() {
    // Without a navigation controller as parent the screen stays where it is.
    if (auto* navigation = qobject_cast<BaseNavigationController*>(parentWidget()))
        navigation->popViewControllerAnimated(true);
}

void ColorCodeViewController::styleButtons() {
    // Font sizes are set for a screen 320 wide and scaled from there: at 640 the confirm button
    // gets 640 * 18 / 320 - 3 = 33 pixels and the total label 26.
    const qreal w = Globe::getInstall()->screenWidth;
    const auto sized = [](QWidget* view, qreal pixels) {
        QFont font = view->font();
        // setPixelSize needs a value above zero, and a very small screen width would give the
        // buttons a negative one.
        font.setPixelSize(qMax(1, qRound(pixels)));
        view->setFont(font);
    };
    sized(confirmButton_, w * 18 / 320 - 3);
    sized(cancelButton_, w * 18 / 320 - 3);
    sized(torchButton_, w * 18 / 320);
    sized(totalLabel_, w * 13 / 320);
    for (QPushButton* button : {confirmButton_, cancelButton_})
        button->setStyleSheet(
            QStringLiteral("QPushButton { background: #3d7ff5; color: white; border-radius: 5px; }"
                           "QPushButton:pressed { background: #2a5cc0; }"));
    setTorchImage(QStringLiteral("colorCode_buttonDefault.png"));
}

void ColorCodeViewController::setTorchImage(const QString& image) {
    torchButton_->setProperty("image", image);
    torchButton_->setStyleSheet(
        QStringLiteral("QPushButton { color: black; border-radius: 5px; border-image: url(:/images/%1); }")
            .arg(image));
}

void ColorCodeViewController::resizeEvent(QResizeEvent* event) {
    BaseViewController::resizeEvent(event);
    placeViews();
}

// The total, the list and the buttons take the heights their texts need, whose fonts grow with the
// screen's width; the picture in the frame's 16:9 takes the rest above them, centred, leaving the list
// room for a few rows.
void ColorCodeViewController::placeViews() {
    const int w = width();
    const auto textHeight = [](const QWidget* view) { return QFontMetrics(view->font()).height(); };
    const int buttonHeight =
        std::max({kButtonBarHeight - 2 * kMargin, textHeight(confirmButton_) + kMargin,
                  textHeight(cancelButton_) + kMargin, textHeight(torchButton_) + kMargin});
    const int barTop = height() - buttonHeight - 2 * kMargin;
    const int labelHeight = qMax(kLabelHeight, textHeight(totalLabel_));
    // The height left after bar, label and three rows limits the width. At 800 by 480 with small
    // fonts barTop is 424, so (424 - 32 - 180) * 16 / 9 gives 376, and the picture is 211 high. On
    // a tall screen w is the limit, and on a very low one the width stops at 0.
    const int pictureWidth = qBound(0, (barTop - labelHeight - kListRows * rowPitch) * 16 / 9, w);
    const int pictureHeight = pictureWidth * 9 / 16;
    cameraView_->setGeometry((w - pictureWidth) / 2, 0, pictureWidth, pictureHeight);
    totalLabel_->setGeometry(kMargin, pictureHeight, w - 2 * kMargin, labelHeight);
    const int listTop = pictureHeight + labelHeight;
    scrollerView_->setGeometry(0, listTop, w, qMax(0, barTop - listTop));
    // Four margins surround three buttons: a width of 800 gives (800 - 32) / 3 = 256, with the
    // buttons at 8, 272 and 536.
    const int buttonWidth = (w - 4 * kMargin) / 3;
    int x = kMargin;
    for (QPushButton* button : {confirmButton_, cancelButton_, torchButton_}) {
        button->setGeometry(x, barTop + kMargin, buttonWidth, buttonHeight);
        x += buttonWidth + kMargin;
    }
    // Row widths follow the scroll area, so they are rebuilt after it gets its new size. An empty
    // list is skipped, which keeps a label cleared by cancel blank when the screen is resized.
    if (!list_.texts().isEmpty())
        showColorCodestring();
}
