/*
 * Runs a dialog page in a centred box over the main page, on a Globe of its own that viewDidLoad
 * sets up first. Arriving pages go through notice, which shows them or ends the dialog; the box is
 * sized from the page header's cells and placed again around the keyboard. Both notice and
 * closeByButton end in deleteSelf, which switches back to the main Globe, carries the state over
 * and only then posts the page on.
 */
#include "pagerunner/DialogViewController.h"

#include "controls/ControlBlock.h"
#include "controls/PopUpView.h"
#include "controls/RoundedFrame.h"
#include "controls/ScrollView.h"
#include "core/Globe.h"
#include "core/Logging.h"
#include "core/NotificationCenter.h"
#include "pagelink/PageArrivals.h"
#include "pagelink/RequestFlow.h"
#include "pagelink/XMLEntity.h"
#include "platform/FieldInSight.h"
#include "script/JSExecute.h"

#include <QSettings>

#include <algorithm>

namespace {

constexpr int cutBelowScreen = 40;
constexpr int boxRadius = 5;

std::shared_ptr<XMLEntity> headerOf(const PageArray& page) {
    for (const auto& entity : page)
        if (auto header = std::dynamic_pointer_cast<XMLEntity>(entity))
            return header;
    return nullptr;
}

// A turn while the dialog showed laid the page behind out on the dialog's Globe: the main one takes
// the new screen size and the cell widths spread for it.
void carryScreenBack(const Globe& dialog, Globe& main) {
    if (main.screenWidth == dialog.screenWidth && main.screenHight == dialog.screenHight)
        return;
    // The ratio needs the old main width, so this runs before the width is overwritten: 400 to 800
    // spreads the cells by 2. A main width of 0 gives no ratio and is skipped.
    if (main.screenWidth > 0)
        PageColumns::spreadCellWidths(main, double(dialog.screenWidth) / main.screenWidth);
    main.screenWidth = dialog.screenWidth.load();
    main.screenHight = dialog.screenHight.load();
    main.ios7StartPos = dialog.ios7StartPos.load();
}

} // namespace

DialogViewController::DialogViewController(QWidget* parent) : ViewController(parent) {
    setObjectName(QStringLiteral("DialogViewController"));
}

void DialogViewController::viewDidLoad() {
    Globe::dialogData();
    Globe* globe = Globe::getInstall();
    // The dialog Globe keeps the main page's scroll view; the box is this controller's own.
    const QPointer<QWidget> mainPage = globe->contentView.get();
    createContentView();
    globe->contentView = mainPage;
    contentView()->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    contentView()->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    RoundedFrame::apply(contentView(), boxRadius);
    takeChargeOfPages();
    tellReaders(ReaderEvent::ControllerLoaded);
    globe->isControllByGesture = QSettings().value(QStringLiteral("pinch_setting")).toBool();
    addSwipeGestureRecognizer();
    addNSNotificationCenter();
}

void DialogViewController::viewWillAppear(bool animated) {
    BaseViewController::viewWillAppear(animated);
}

void DialogViewController::addNSNotificationCenter() {
    ViewController::addNSNotificationCenter();
    NotificationCenter& center = NotificationCenter::defaultCenter();
    QPointer<DialogViewController> self(this);
    const auto settings = [self](const Notification&) {
        if (self)
            self->menuSetting();
    };
    // Removing each name first leaves this controller one handler for it, also when the method
    // runs again, so a single notification does not open the settings twice.
    for (const QString& name :
         {QStringLiteral("SETTING_WINDOW"), QStringLiteral("tarvo_viewcontroller_msg_set")}) {
        center.removeObserver(this, name);
        center.addObserver(this, name, settings);
    }
}

// A dialog page or a message answer stays in the dialog; any other page closes it.
void DialogViewController::notice(const PageArray& page) {
    // Deletion is deferred, so a page can still come after the dialog has closed; it is ignored.
    if (closed_)
        return;
    const std::shared_ptr<XMLEntity> header = headerOf(page);
    // A page without a header entity closes nothing and is shown in the dialog.
    if (header && header->dialog != 2 && !Globe::getInstall()->hasMessage) {
        deleteSelf(page);
        return;
    }
    ViewController::notice(page);
}

QRect DialogViewController::boxFrame(int width, int height) {
    const Globe* globe = Globe::getInstall();
    const float screenWidth = globe->screenWidth;
    const float screenHeight = globe->screenHight;
    float w = static_cast<float>(std::max(width, 1)) * globe->bitmap;
    float h = static_cast<float>(std::max(height, 1)) * globe->clospan_height;
    // On a 400 by 480 screen, a box of 300 by 500 keeps its width and is cut to 440 high, which
    // puts its corner at 50, 20. A height equal to the screen's is not cut.
    if (w > screenWidth)
        w = screenWidth;
    if (h > screenHeight)
        h = screenHeight - cutBelowScreen;
    return QRectF((screenWidth - w) / 2, (screenHeight - h) / 2, w, h).toRect();
}

void DialogViewController::placePageBox(const XMLEntity& header) {
    // Kept so that the box can be worked out afresh from cells when the keyboard or screen
    // changes. Until a header sets it, the size is invalid and placePageBoxAgain does nothing.
    boxCells_ = QSize(header.width, header.height);
    placePageBoxAgain();
}

// The keys would hide the box's foot, its buttons: while they show, the box stands above them and,
// where the room there is short, scrolls with its focused input in sight.
void DialogViewController::placePageBoxAgain() {
    if (!boxCells_.isValid())
        return;
    ScrollView* box = contentView();
    // The frame comes first, because pageContentSize reads the viewport that results from it.
    box->setGeometry(standingAboveKeyboard(boxFrame(boxCells_.width(), boxCells_.height())));
    if (!keyboardTop())
        return;
    box->setContentSize(pageContentSize(box->contentSize()));
    QWidget* input = Globe::getInstall()->currentInput.get();
    if (input && box->isAncestorOf(input))
        FieldInSight::bring(input, QRect());
}

QRect DialogViewController::standingAboveKeyboard(QRect box) const {
    const std::optional<int> keys = keyboardTop();
    // QRect's bottom is the last row inside the box, so a box ending just above the keys already
    // fits.
    if (!keys || box.bottom() < *keys)
        return box;
    // Moved first, then trimmed at the top: with the keys at 300, a box 400 high moves to -100 and
    // is cut to 0 through 299, so its foot stays in sight.
    box.moveBottom(*keys - 1);
    box.setTop(std::max(box.top(), 0));
    return box;
}

// The keyboard's top in this controller; nothing while the keyboard is down.
std::optional<int> DialogViewController::keyboardTop() const {
    const Globe* globe = Globe::getInstall();
    if (!globe->isKeyBoardShowed)
        return std::nullopt;
    const float keyboard =
        globe->mKeyBoardHeight > 0 ? globe->mKeyBoardHeight : globe->mDefaultKeyBoardHeight;
    // Taking off this controller's offset in the window turns the screen row into its own
    // coordinates: 800 high, 300 of keys and an offset of 20 give 480.
    return globe->screenHight - qRound(keyboard) - mapTo(window(), QPoint(0, 0)).y();
}

QSizeF DialogViewController::pageContentSize(const QSizeF& /*asked*/) const {
    const ScrollView* box = contentView();
    QRect controls;
    // isHidden is true only for controls hidden themselves, so those of a box not yet on screen
    // still count.
    for (const QWidget* control : ControlBlock::controlsOf(box->contentView()))
        if (!control->isHidden())
            controls |= control->geometry();
    return box->viewport()->size().expandedTo(QSize(controls.right() + 1, controls.bottom() + 1));
}

void DialogViewController::closeByButton() {
    if (mPopup) {
        colseCarema();
        if (auto* popup = qobject_cast<PopUpView*>(mPopup.data()))
            popup->dismiss();
    }
    deleteSelf(std::nullopt);
}

void DialogViewController::deleteSelf(const std::optional<PageArray>& page) {
    if (closed_)
        return;
    // Set before anything else, so that a call coming back in during the steps below returns at
    // once.
    closed_ = true;
    NotificationCenter::defaultCenter().removeObserver(this);
    PageArrivals::shared().removeReceiver(this);
    // Taken while getInstall still gives the dialog's Globe; once dialogBOOL is cleared, the same
    // call gives the main one, and both are needed for the handover.
    const Globe* dialogGlobe = Globe::getInstall();
    JSExecute::getInstence()->dialogBOOL = false;
    Globe* mainGlobe = Globe::getInstall();
    RequestFlow::dialogClosed(*dialogGlobe, *mainGlobe);
    carryScreenBack(*dialogGlobe, *mainGlobe);
    ViewController* main = mainController();
    // The main controller is current and observing again before the page is posted below, so the
    // page finds it ready.
    if (main) {
        mainGlobe->viewController = QPointer<QObject>(main);
        main->addNSNotificationCenter();
        main->tellReaders(ReaderEvent::DialogHandedBack);
    }
    if (page)
        PageArrivals::shared().post(*page);
    if (splashTimer)
        splashTimer->stop();
    // Cordless scans go back to the main controller's helper at once.
    tellReaders(ReaderEvent::DialogClosing);
    hide();
    // The close can start inside this controller's own notice or button handling, so the object
    // has to outlive the call.
    deleteLater();
}

ViewController* DialogViewController::mainController() const {
    return qobject_cast<ViewController*>(parentWidget());
}

ViewController* DialogViewController::screenHost() {
    ViewController* main = mainController();
    return main ? main : this;
}

void DialogViewController::menuSetting() {
    screenHost()->menuSetting();
}

void DialogViewController::aboutButton() {
    screenHost()->aboutButton();
}
