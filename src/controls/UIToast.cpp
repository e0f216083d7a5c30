#include "controls/UIToast.h"

#include "controls/BaseNavigationController.h"
#include "controls/EntryControl.h"
#include "controls/GridGeometry.h"
#include "controls/InputControl.h"
#include "controls/PageControllerControls.h"
#include "core/Globe.h"
#include "core/MainThread.h"
#include "core/NotificationCenter.h"
#include "core/Tools.h"
#include "pagelink/InputEntity.h"
#include "platform/KeyboardNotifications.h"
#include "platform/KeyboardPanel.h"
#include "platform/ResizeFollower.h"

#include <QAbstractButton>
#include <QAbstractScrollArea>
#include <QFontMetricsF>
#include <QScrollBar>

#include <algorithm>
#include <cmath>

namespace {

constexpr int systemFontSize = 14;
constexpr int defaultSeconds = 2;
constexpr qreal centreYWithoutKeyboard = 400;
constexpr qreal aboveKeyboard = 50;
constexpr qreal toastHeight = 30;
constexpr int textPadding = 10;
constexpr qreal sideMargin = 10;

// Whether the widget lies on the screen on top of the navigation stack it is in, if any.
bool onScreenOnTop(const QWidget* widget) {
    for (const QWidget* w = widget; w; w = w->parentWidget())
        if (const auto* stack = qobject_cast<const BaseNavigationController*>(w->parentWidget());
            stack && stack->topViewController() != w)
            return false;
    return true;
}

} // namespace

UIToast* UIToast::initWithWindow(QWidget* window, const QString& message, int seconds) {
    auto* toast = new UIToast(window, message, seconds == 0 ? defaultSeconds : seconds);
    toast->mainWindow = window;
    return toast;
}

UIToast* UIToast::initWithView(QWidget* view, const QString& message, int seconds) {
    auto* toast = new UIToast(view, message, seconds);
    toast->mainView = view;
    return toast;
}

UIToast::UIToast(QWidget* host, const QString& message, int seconds)
    : QLabel(host), showMessage(message), showTime(seconds) {
    setVisible(false);
    // It tells without holding the operator up: a tap on it reaches the control beneath.
    setAttribute(Qt::WA_TransparentForMouseEvents);
    KeyboardPanel::keepAbove(this);
    setFont(GridGeometry::font(systemFontSize));
    setAlignment(Qt::AlignCenter);
    setStyleSheet(QStringLiteral("background-color: #808080; color: white; border: 1px solid black;"
                                 "border-radius: 5px;"));
    setText(message);
    placeOnHost();
    // A turned window keeps the toast inside it.
    ResizeFollower::follow(host, this,
                           [this](const QSize& size) { place(QRectF(QPointF(0, 0), size), size.height()); });
    // The keyboard that comes or goes while the toast shows, after a turn too, moves it as it would
    // place a toast shown then; the page controller has taken the keyboard's height by now.
    NotificationCenter& center = NotificationCenter::defaultCenter();
    for (const QString& name :
         {KeyboardNotifications::keyboardDidShow, KeyboardNotifications::keyboardDidHide})
        center.addObserver(this, name, [this](const Notification&) { placeOnHost(); });
}

UIToast::~UIToast() {
    NotificationCenter::defaultCenter().removeObserver(this);
}

void UIToast::placeOnHost() {
    const Globe* globe = Globe::getInstall();
    const QWidget* host = parentWidget();
    const QRectF bounds = host ? QRectF(host->rect()) : QRectF(0, 0, globe->screenWidth, globe->screenHight);
    place(bounds, globe->screenHight);
}

void UIToast::place(const QRectF& bounds, qreal screenHeight) {
    const Globe* globe = Globe::getInstall();
    // Above the keyboard as it is, when it is taller than the default one.
    const qreal keyboard = std::max(globe->mDefaultKeyBoardHeight.load(), globe->mKeyBoardHeight.load());
    const qreal centreY =
        globe->isKeyBoardShowed ? screenHeight - keyboard - aboveKeyboard : centreYWithoutKeyboard;
    setGeometry(frameInside(bounds, centreY).toRect());
}

// Centred on its host and wholly inside it, whatever the host's width: a message wider than the host
// wraps onto more lines rather than running past the edge, with the room around its lines that a
// one-line message has beside it, above and below it.
QRectF UIToast::frameInside(const QRectF& bounds, qreal centreY) {
    const qreal oneLine = std::ceil(QFontMetricsF(font()).horizontalAdvance(showMessage)) + textPadding;
    const qreal widest = bounds.width() - 2 * sideMargin;
    const bool wraps = widest > 0 && oneLine > widest;
    setWordWrap(wraps);
    const int side = wraps ? textPadding / 2 : 0;
    const int aboveAndBelow = wraps ? (static_cast<int>(toastHeight) - fontMetrics().height()) / 2 : 0;
    setContentsMargins(side, aboveAndBelow, side, aboveAndBelow);
    const qreal width = wraps ? widest : oneLine;
    const qreal height = wraps ? std::max(toastHeight, qreal(heightForWidth(int(width)))) : toastHeight;
    QRectF frame(0, 0, width, height);
    frame.moveCenter(QPointF(bounds.center().x(), centreY));
    if (bounds.height() >= height)
        frame.moveTop(std::clamp(frame.top(), bounds.top(), bounds.bottom() - height));
    return frame;
}

void UIToast::show() {
    Globe* globe = Globe::getInstall();
    if (globe->isUIToastShow) {
        deleteLater();
        return;
    }
    globe->isUIToastShow = true;
    runOnMain([self = QPointer<UIToast>(this)] {
        if (self)
            self->showInMainThread();
    });
}

void UIToast::showInMainThread() {
    Globe::getInstall()->isUIToastShow = true;
    QWidget::show();
    raise();
    timer = new QTimer(this);
    timer->setSingleShot(true);
    connect(timer, &QTimer::timeout, this, &UIToast::disappear);
    timer->start(showTime * 1000);
}

void UIToast::disappear() {
    Globe* globe = Globe::getInstall();
    if (auto* pressed = qobject_cast<QAbstractButton*>(globe->mClickActionButton.get().data())) {
        pressed->setDown(false);
        pressed->update();
    }
    globe->isUIToastShow = false;
    hide();
    deleteLater();
    giveFocusBack();
}

void UIToast::giveFocusBack() {
    Globe* globe = Globe::getInstall();
    QWidget* input = globe->currentInput.get();
    EntryControl* entry = EntryControl::of(input);
    // Under a screen pushed over the page, the keys stay with that screen.
    if (!input || !onScreenOnTop(input))
        return;
    const std::shared_ptr<InputEntity> entity = entry ? entry->entryEntity() : nullptr;
    if (entry && entity && !EntryControl::keepsOwnEntryView(entity->format))
        entry->useSystemKeyboard();
    // A multi-line input is typed into in its text view, not in the frame around it.
    if (InputControl* control = InputControl::of(input))
        control->editor().setFocus();
    else
        input->setFocus();
    if (PageControllerControls* controller = PageControllerControls::inCharge())
        controller->changeScrolView();
    globe->isNeedClearInput = true;
    if (!entity)
        return;
    const qreal y = Tools::getPointy(entity->point_y, entity->adjustY);
    const qreal row = globe->clospan_height;
    const qreal screen = globe->screenHight;
    const qreal keyboard = globe->mKeyBoardHeight;
    auto* page = qobject_cast<QAbstractScrollArea*>(globe->contentView.get().data());
    if (page && y + row > screen - 20 - keyboard) {
        page->horizontalScrollBar()->setValue(0);
        page->verticalScrollBar()->setValue(
            static_cast<int>(y + row + keyboard - screen - 20 + globe->ios7StartPos));
    }
}

void UIToast::restoreScrolView() {
    if (PageControllerControls* controller = PageControllerControls::inCharge())
        controller->restoreScrolView();
}
