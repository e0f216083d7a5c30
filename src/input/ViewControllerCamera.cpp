// ViewController: the camera reader strip under the header bar, its torch button, and the page
// layout while it is open.
#include "pagerunner/ViewController.h"

#include "controls/HeaderView.h"
#include "controls/Input.h"
#include "controls/InputControl.h"
#include "controls/PopUpView.h"
#include "controls/ReaderPanelButtons.h"
#include "controls/RichBox.h"
#include "controls/ScrollView.h"
#include "controls/UIScanImageTapGestureRecognizer.h"
#include "core/Globe.h"
#include "core/Logging.h"
#include "input/PageReaders.h"

#include <QPushButton>
#include <QTimer>

namespace {

// The strip asks the camera for the format nearest a quarter-window picture.
const QSize readerFrameSize(640, 480);

// Searches direct children only, so the reader inside a strip is not found from the page itself. A
// child without the property reads as 0, so a tag of 0 would match untagged widgets.
QWidget* childWithTag(QWidget* parent, int tag) {
    if (!parent)
        return nullptr;
    for (QWidget* child : parent->findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
        if (child->property("tag").toInt() == tag)
            return child;
    return nullptr;
}

// The strip lies across the window under the header bar, a quarter of the window high: in a
// sub-page pop-up from its top, on the page under the status band where the window has one (a
// window on its side has none).
QRect stripFrame(const Globe& globe, const QWidget* header, bool inPopup) {
    const int band = globe.isIOS7 && !inPopup ? qRound(globe.ios7StartPos.load()) : 0;
    // With a band of 20, a header 44 high and a window 800 high, the strip starts at 64 and is 200
    // high.
    return QRect(0, band + (header ? header->height() : 0), globe.screenWidth, globe.screenHight / 4);
}

} // namespace

// The tag is what makes a strip count as open: it is found from the moment scanButtonTapped() sets
// the tag until colseCarema() clears it.
QWidget* ViewController::scanView() const {
    return childWithTag(mPopup ? mPopup.data() : const_cast<ViewController*>(this), scanViewTag);
}

ZbarReaderView* ViewController::readerView() const {
    return qobject_cast<ZbarReaderView*>(childWithTag(scanView(), readerViewTag));
}

// Opens the strip for the input the sender stands for. The steps before the isOpenZbarScan test
// also run while a strip is open, so another tap can still change scanInput and the page focus,
// but builds no second strip.
void ViewController::scanButtonTapped(QObject* sender) {
    Globe* globe = Globe::getInstall();
    auto* tap = qobject_cast<UIScanImageTapGestureRecognizer*>(sender);
    if (auto* input = qobject_cast<Input*>(sender))
        scanInput = input;
    else if (tap && tap->view())
        scanInput = tap->view()->parentWidget();
    if (scanInput && scanInput == focusView) {
        // The zero timer clears the flag once control is back in the event loop, so it is already
        // set when clearPageFocus() runs below.
        globe->JSInputScanBool = true;
        QTimer::singleShot(0, this, &ViewController::resetJSInputScanBool);
    }
    if (globe->CameraAndKeyboardExist != 1)
        clearPageFocus();
    if (globe->isOpenZbarScan)
        return;
    if (tap && tap->relativeInput()) {
        // The old input gets its border back before currentInput is replaced, since it can only be
        // reached through currentInput.
        if (InputControl* previous = InputControl::of(globe->currentInput.get()))
            previous->restoreHDrectBorderStyle();
        QWidget* relative = tap->relativeInput();
        // An input lying directly in a RichBox is represented by the box, which becomes the
        // current input in its place.
        auto* box = qobject_cast<RichBox*>(relative->parentWidget());
        globe->currentInput = QPointer<QWidget>(box ? box : relative);
        if (InputControl* current = InputControl::of(globe->currentInput.get()))
            current->hDrectBorderStyle();
    }
    isCloseCarema = false;
    globe->isOpenZbarScanFirst = false;

    QWidget* holder = mPopup ? mPopup.data() : this;
    auto* strip = new QWidget(holder);
    // The geometry comes before the children: the torch button is placed by the strip's width, and
    // the reader fills its rect.
    strip->setGeometry(stripFrame(*globe, mHeaderView, !mPopup.isNull()));
    globe->zbarHight = float(strip->height());
    QPushButton* cancel = ReaderPanelButtons::add(strip, QStringLiteral("Cancel"), 0);
    connect(cancel, &QPushButton::clicked, this, &ViewController::colseCarema);
    addTorchButton(strip);

    // The reader is a child of the strip, so it goes when colseCarema() deletes the strip.
    auto* reader = new ZbarReaderView(CameraFrameSource::open(readerFrameSize), strip);
    reader->setGeometry(strip->rect());
    reader->setReaderDelegate(&readers().camera());
    reader->start();
    reader->setTorchMode(false);
    reader->setProperty("tag", readerViewTag);
    // Created after the buttons, the reader would lie over them; lowering it keeps Cancel and the
    // torch visible and clickable.
    reader->lower();
    globe->isOpenZbarScan = true;

    if (globe->isIOS7 || !contentView_) {
        setAutoFillBackground(false);
    } else {
        QPalette page = palette();
        page.setBrush(QPalette::Window, contentView_->background());
        setPalette(page);
        setAutoFillBackground(true);
    }
    // Must be set before the layout call below, which finds the strip through scanView() to place
    // the content under it.
    strip->setProperty("tag", scanViewTag);
    strip->show();
    strip->raise();
    restoreScrolViewWhenOpenZbar();
}

// A new screen size: the strip takes its place for the window again, and the page below it.
void ViewController::layOutScanStrip() {
    QWidget* strip = scanView();
    if (!strip)
        return;
    // Taken before the geometry changes, because followPanel() needs the size the buttons were
    // laid out for.
    const QSize oldSize = strip->size();
    strip->setGeometry(stripFrame(*Globe::getInstall(), mHeaderView, !mPopup.isNull()));
    Globe::getInstall()->zbarHight = float(strip->height());
    if (ZbarReaderView* reader = readerView())
        reader->setGeometry(strip->rect());
    ReaderPanelButtons::followPanel(strip, oldSize);
    restoreScrolViewWhenOpenZbar();
}

// The button lies flush with the strip's right edge; its handlers get the button itself so that
// they can change its caption.
void ViewController::addTorchButton(QWidget* strip) {
    ReaderPanelButtons::addTorch(
        strip, strip->width() - ReaderPanelButtons::width, [this](QPushButton* torch) { openLight(torch); },
        [this](QPushButton* torch) { closeLight(torch); });
}

// The caption names what the next tap does, so it reads OFF while the torch is on.
void ViewController::openLight(QPushButton* button) {
    button->setText(QStringLiteral("OFF"));
    openLightForIOS7();
}

void ViewController::closeLight(QPushButton* button) {
    button->setText(QStringLiteral("ON"));
    closeLightForIOS7();
}

void ViewController::openLightForIOS7() {
    if (ZbarReaderView* reader = readerView())
        reader->setTorchMode(true);
}

void ViewController::closeLightForIOS7() {
    if (ZbarReaderView* reader = readerView())
        reader->setTorchMode(false);
}

void ViewController::resetJSInputScanBool() {
    Globe::getInstall()->JSInputScanBool = false;
}

// Takes down the strip if there is one; the flags and the page layout are reset either way.
void ViewController::colseCarema() {
    Globe* globe = Globe::getInstall();
    globe->isOpenZbarScan = false;
    globe->isOpenZbarScanFirst = true;
    if (QWidget* strip = scanView()) {
        // The reader is stopped while the strip still has its tag, as readerView() finds it
        // through scanView().
        if (ZbarReaderView* reader = readerView()) {
            reader->setTorchMode(false);
            reader->stop();
        }
        strip->hide();
        // deleteLater() leaves the strip among its parent's children until the event loop runs;
        // without its tag, scanView() no longer finds it in the meantime.
        strip->setProperty("tag", QVariant());
        strip->deleteLater();
    }
    restoreScrolViewWhenCloseZbar();
    isCloseCarema = true;
}

QWidget* ViewController::popupPage() const {
    const auto* popup = qobject_cast<PopUpView*>(mPopup.data());
    return popup ? popup->mHPopup.data() : nullptr;
}

void ViewController::restoreScrolViewWhenOpenZbar() {
    Globe* globe = Globe::getInstall();
    const int quarter = globe->screenHight / 4;
    if (!mPopup) {
        if (ownsPageFrame() && contentView_) {
            const QWidget* strip = scanView();
            // For a window 800 high with a footer of 50, a header of 44 and a band of 20, this
            // gives 800 - 200 - 50 - 44 - 20 = 486. Placed under a strip that ends at 264, the
            // content reaches 750, where the footer begins.
            const float height = float(globe->screenHight - quarter) - globe->mFooterViewHeight -
                                 globe->mHeaderViewHeight - globe->ios7StartPos;
            // QRect::bottom() is the last row inside the rectangle, hence the + 1.
            contentView_->setGeometry(0, strip ? strip->geometry().bottom() + 1 : quarter, globe->screenWidth,
                                      qRound(height));
        }
    } else if (QWidget* page = popupPage()) {
        // Noted before the page may shrink below; restoreScrolViewWhenCloseZbar() sizes and
        // centres the page by it.
        popupheight = float(page->height());
        if (page->y() < quarter) {
            int height = page->height();
            // A page 600 high with a keyboard of 300 does not fit a window of 800, so it is cut to
            // 500.
            if (float(height) + globe->mKeyBoardHeight > float(globe->screenHight))
                height = qRound(float(globe->screenHight) - globe->mKeyBoardHeight);
            page->setGeometry(page->x(), quarter, page->width(), height);
        }
        for (QWidget* input : allInputs())
            resignFirstResponder(input);
    }
    reBuildRichBoxes();
}

void ViewController::restoreScrolViewWhenCloseZbar() {
    Globe* globe = Globe::getInstall();
    if (!mPopup) {
        if (!contentView_)
            return;
        const float top = globe->mHeaderViewHeight + globe->ios7StartPos;
        const float visible = float(globe->screenHight) - globe->ios7StartPos - globe->mHeaderViewHeight -
                              globe->mFooterViewHeight;
        if (ownsPageFrame())
            contentView_->setGeometry(0, qRound(top), globe->screenWidth, qRound(visible));
        // The content is at least as high as the visible part, plus the keyboard while it shows,
        // so that the lowest fields can scroll clear of the keys. With 686 visible, highestUI at
        // 900 and a keyboard of 300, it is 1200.
        const float height = globe->highestUI > visible ? float(globe->highestUI) : visible;
        const float keyboard = globe->isKeyBoardShowed ? float(globe->mKeyBoardHeight) : 0.0f;
        contentView_->setContentSize(QSizeF(width(), height + keyboard));
    } else if (QWidget* page = popupPage()) {
        // Centres the page at the height noted on opening: 600 in a window of 800 puts its top at
        // 100.
        page->setGeometry(page->x(), qRound((float(globe->screenHight) - popupheight) * 0.5f), page->width(),
                          qRound(popupheight));
    }
    reBuildRichBoxes();
}

void ViewController::reBuildRichBoxes() {
    for (QWidget* input : allInputs())
        if (auto* box = qobject_cast<RichBox*>(input))
            box->reBuild();
}
