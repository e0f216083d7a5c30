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
    for (const QString& name :
         {QStringLiteral("SETTING_WINDOW"), QStringLiteral("tarvo_viewcontroller_msg_set")}) {
        center.removeObserver(this, name);
        center.addObserver(this, name, settings);
    }
}

// A dialog page or a message answer stays in the dialog; any other page closes it.
void DialogViewController::notice(const PageArray& page) {
    if (closed_)
        return;
    const std::shared_ptr<XMLEntity> header = headerOf(page);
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
    if (w > screenWidth)
        w = screenWidth;
    if (h > screenHeight)
        h = screenHeight - cutBelowScreen;
    return QRectF((screenWidth - w) / 2, (screenHeight - h) / 2, w, h).toRect();
}

void DialogViewController::placePageBox(const XMLEntity& header) {
    boxCells_ = QSize(header.width, header.height);
    placePageBoxAgain();
}

void DialogViewController::placePageBoxAgain() {
    if (boxCells_.isValid())
        contentView()->setGeometry(boxFrame(boxCells_.width(), boxCells_.height()));
}

QSizeF DialogViewController::pageContentSize(const QSizeF& /*asked*/) const {
    const ScrollView* box = contentView();
    QRect controls;
    for (const QWidget* control : ControlBlock::controlsOf(box->contentView()))
        if (!control->isHidden())
            controls |= control->geometry();
    const QSize page = box->viewport()->size().expandedTo(QSize(controls.right() + 1, controls.bottom() + 1));
    return QSizeF(page.width(), page.height() + coveredByKeyboard());
}

// How far the keyboard reaches up into the box.
int DialogViewController::coveredByKeyboard() const {
    const Globe* globe = Globe::getInstall();
    if (!globe->isKeyBoardShowed)
        return 0;
    const float keyboard =
        globe->mKeyBoardHeight > 0 ? globe->mKeyBoardHeight : globe->mDefaultKeyBoardHeight;
    const ScrollView* box = contentView();
    const int boxBottom = box->mapTo(window(), QPoint(0, box->height())).y();
    return std::max(0, boxBottom - (globe->screenHight - qRound(keyboard)));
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
    closed_ = true;
    NotificationCenter::defaultCenter().removeObserver(this);
    PageArrivals::shared().removeReceiver(this);
    const Globe* dialogGlobe = Globe::getInstall();
    JSExecute::getInstence()->dialogBOOL = false;
    Globe* mainGlobe = Globe::getInstall();
    RequestFlow::dialogClosed(*dialogGlobe, *mainGlobe);
    carryScreenBack(*dialogGlobe, *mainGlobe);
    ViewController* main = mainController();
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
