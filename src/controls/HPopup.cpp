/*
 * Shows a sub-page as a scrolling panel over the window and keeps its inputs visible while the
 * keyboard is up. The panel lies in a plain scroll view, which lies in a container that covers the
 * screen. Keyboard notifications change the container's content height, and an application-wide
 * event filter watches focus and presses: a focused input is scrolled above the keyboard, and a
 * press elsewhere takes the focus away. keyboardHeight_ links these paths, as it holds how much of
 * the container's height is the keyboard's.
 */
#include "controls/HPopup.h"

#include "controls/DownloadedPicture.h"
#include "controls/EntryControl.h"
#include "controls/PageLayout.h"
#include "controls/PopUpView.h"
#include "controls/RoundedFrame.h"
#include "core/Globe.h"
#include "core/NotificationCenter.h"
#include "core/Tools.h"
#include "pagelink/InputEntity.h"
#include "pagelink/SubXmlEntity.h"
#include "pagelink/XMLEntity.h"
#include "platform/KeyboardNotifications.h"
#include "platform/MainScreen.h"
#include "platform/TapOrDrag.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QApplication>
#include <QLabel>
#include <QMouseEvent>
#include <QScrollBar>

#include <algorithm>

namespace {

constexpr int statusBarAllowance = 20;
constexpr int cutBelowScreen = 40;
constexpr int cornerRadius = 5;

// The one-line input itself, or a part of a multi-line input.
bool liesInInput(QWidget* touched) {
    for (QWidget* w = touched; w; w = w->parentWidget()) {
        if (EntryControl::of(w))
            return true;
    }
    return false;
}

qreal keyboardHeightOf(const Notification& notification) {
    return notification.userInfo.value(KeyboardNotifications::keyboardHeightKey).toReal();
}

bool liesInTableCell(const QWidget* touched) {
    for (const QWidget* w = touched; w; w = w->parentWidget()) {
        if (qobject_cast<const QAbstractItemView*>(w))
            return true;
    }
    return false;
}

bool isImageView(const QWidget* touched) {
    const auto* label = qobject_cast<const QLabel*>(touched);
    // The class is matched by name, so renaming HImage would quietly end the match. A label counts
    // just while it shows a pixmap.
    return touched->inherits("HImage") || (label && !label->pixmap().isNull());
}

} // namespace

HPopup* HPopup::initBuildHPopup(const std::shared_ptr<SubXmlEntity>& entity) {
    return build({entity->width, entity->height, entity->bitmap, entity->dialog, entity->bgColor});
}

HPopup* HPopup::initBuildHXMLEntityPopup(const std::shared_ptr<XMLEntity>& entity) {
    return build({entity->width, entity->height, entity->bitmap, entity->dialog, entity->bgColor});
}

HPopup* HPopup::build(const Shape& requested) {
    const Globe* globe = Globe::getInstall();
    const QRectF screen = MainScreen::applicationFrame();
    auto* container = new PopUpView(screen, MainScreen::keyWindow());
    container->setContentSize(QSizeF(globe->screenWidth, globe->screenHight - statusBarAllowance));

    Shape shape = requested;
    // A width or height of 0 or less counts as one cell, so the panel has an area.
    shape.width = std::max(shape.width, 1);
    shape.height = std::max(shape.height, 1);
    PageLayout::useSubPageLayout(shape.bitmap);

    auto* middle = new ScrollView(container->contentView());
    middle->setShowsScrollIndicators(false);
    middle->setGeometry(QRect(QPoint(0, 0), screen.size().toSize()));
    middle->setContentSize(QSizeF(screen.width(), globe->highestUI));
    auto* panel = new HPopup(shape, panelFrame(shape, screen), middle->contentView());
    panel->popupView = container;
    panel->sview = middle;
    container->mHPopup = panel;
    return panel;
}

QRectF HPopup::panelFrame(const Shape& shape, const QRectF& screen) {
    const Globe* globe = Globe::getInstall();
    qreal height = shape.height * globe->clospan_height;
    // On a screen 640 high, a panel of 700 is cut to 600 and, when centred, starts at 20.
    if (height > screen.height())
        height = screen.height() - cutBelowScreen;
    // Dialog 2 is the centred panel; other values fill the screen, whatever size was asked for.
    if (shape.dialog != 2)
        return screen;
    const qreal width = shape.width * globe->bitmap;
    return QRectF((globe->screenWidth - width) / 2, (screen.height() - height) / 2, width, height);
}

HPopup::HPopup(const Shape& shape, const QRectF& frame, QWidget* parent) : ScrollView(parent), shape_(shape) {
    setShowsScrollIndicators(false);
    setGeometry(frame.toRect());
    paintLook(shape.bgColor);
    setContentSize(contentsRect().size());
    NotificationCenter& center = NotificationCenter::defaultCenter();
    center.addObserver(this, KeyboardNotifications::keyboardWillShow,
                       [this](const Notification& n) { keyboardWillShow(n); });
    center.addObserver(this, KeyboardNotifications::keyboardWillHide,
                       [this](const Notification& n) { keyboardWillHidden(&n); });
    // Installed on the application, since the focus and presses to watch go to other widgets than
    // this one; Qt drops the filter when the panel is destroyed.
    qApp->installEventFilter(this);
}

// The content keeps its height, and the keyboard's room while it shows.
void HPopup::layOutFor(const QRectF& screen) {
    const Globe* globe = Globe::getInstall();
    if (popupView) {
        popupView->setGeometry(screen.toRect());
        // The container's size is set anew from the screen, so the room for a keyboard now up has
        // to be added again.
        popupView->setContentSize(
            QSizeF(globe->screenWidth, globe->screenHight - statusBarAllowance + keyboardHeight_));
    }
    if (sview) {
        sview->setGeometry(QRect(QPoint(0, 0), screen.size().toSize()));
        sview->setContentSize(QSizeF(screen.width(), sview->contentSize().height()));
    }
    const QRectF frame = panelFrame(shape_, screen);
    setGeometry(frame.toRect());
    const QSize inside = contentsRect().size();
    // The height never shrinks here: a page of 900 stays 900 in a panel 600 high and scrolls,
    // while one of 300 becomes 600.
    setContentSize(QSizeF(inside.width(), std::max<qreal>(contentSize().height(), inside.height())));
}

HPopup::~HPopup() {
    // The observers hold a pointer to this panel, so a later notification would call into a
    // destroyed one.
    NotificationCenter::defaultCenter().removeObserver(this);
}

void HPopup::paintLook(const QString& bgColor) {
    if (bgColor.isEmpty())
        setBackground(Qt::black);
    else if (DownloadedPicture::namesPicture(bgColor))
        setBackground(QBrush(DownloadedPicture::load(bgColor)));
    else
        setBackground(Tools::colorWithHexString(bgColor).value_or(QColor(Qt::transparent)));
    RoundedFrame::apply(this, cornerRadius);
}

// The content is as much taller as the keyboard that shows: a will-show for a keyboard already up
// (shown anew for the next input, or at a new height) adds only the difference.
void HPopup::keyboardWillShow(const Notification& notification) {
    // The height comes first: the scroll bar stops at its range, which has to include the
    // keyboard's room before the input is scrolled up.
    setKeyboardHeight(keyboardHeightOf(notification));
    showAboveKeyboard(QApplication::focusWidget());
}

void HPopup::keyboardWillHidden(const Notification* notification) {
    // closeKeyBoard calls this without a notification, and then nothing changes; the room goes
    // when the hide notification comes.
    if (notification)
        setKeyboardHeight(0);
}

void HPopup::setKeyboardHeight(qreal height) {
    if (popupView) {
        const QSizeF size = popupView->contentSize();
        // From 0 to 250 adds 250, a new height of 300 adds 50 more, and 0 takes the 300 back.
        popupView->setContentSize(QSizeF(size.width(), size.height() + height - keyboardHeight_));
    }
    keyboardHeight_ = height;
}

// The keyboard lies at the bottom of the window, over the container, whose content has grown by the
// keyboard's height so that what it covers can be scrolled up. A button that a press gives the focus
// stays under the finger.
void HPopup::showAboveKeyboard(QWidget* focused) {
    if (!popupView || keyboardHeight_ <= 0 || !focused || !isAncestorOf(focused) || !liesInInput(focused))
        return;
    QWidget* viewport = popupView->viewport();
    const QWidget* screen = popupView->window();
    // With a window 800 high and a keyboard of 300, the top is at 500 in a viewport that starts at
    // the window's top, and an input ending at 560 scrolls by 60.
    const int keyboardTop =
        viewport->mapFrom(screen, QPoint(0, screen->height() - qRound(keyboardHeight_))).y();
    const int top = focused->mapTo(viewport, QPoint(0, 0)).y();
    const int bottom = top + focused->height();
    QScrollBar* scroll = popupView->verticalScrollBar();
    if (bottom > keyboardTop)
        scroll->setValue(scroll->value() + bottom - keyboardTop);
    else if (top < 0)
        scroll->setValue(scroll->value() + top);
}

void HPopup::closeKeyBoard() {
    keyboardWillHidden();
    QWidget* editing = QApplication::focusWidget();
    if (editing && isAncestorOf(editing))
        editing->clearFocus();
}

// Answers whether a press here should close the keyboard, and on the way switches an input that
// keeps no entry view of its own to the system keyboard. Inputs, buttons, pictures and table cells
// leave it open.
bool HPopup::gestureRecognizer(QWidget* touched) {
    if (EntryControl* input = EntryControl::of(touched)) {
        const std::shared_ptr<InputEntity> entity = input->entryEntity();
        if (entity && !EntryControl::keepsOwnEntryView(entity->format))
            input->useSystemKeyboard();
    }
    return !liesInInput(touched) && !qobject_cast<QAbstractButton*>(touched) && !isImageView(touched) &&
           !liesInTableCell(touched);
}

// The filter sees every event of the application, also those of a container being destroyed:
// only the two it acts on reach the container.
bool HPopup::eventFilter(QObject* watched, QEvent* event) {
    const QEvent::Type type = event->type();
    if ((type != QEvent::FocusIn && type != QEvent::MouseButtonPress) || !watched->isWidgetType() ||
        !popupView)
        return false;
    auto* widget = static_cast<QWidget*>(watched);
    if (type == QEvent::FocusIn)
        showAboveKeyboard(widget);
    else if (!TapOrDrag::pressGivesNoFocus())
        judgePress(widget, static_cast<QMouseEvent*>(event)->timestamp());
    return false;
}

// The press has already given the focus to the input under it; only a press elsewhere takes it.
void HPopup::judgePress(QWidget* touched, quint64 time) {
    // Qt offers a press that a widget ignores to its parent, with the same timestamp. The filter
    // sees it again there, and a parent that is no button or picture would close the keyboard the
    // first widget left open. lastTouched_ stays at the first widget, so parents further up are
    // recognised too.
    const bool passedUp = time == lastPressTime_ && lastTouched_ && touched->isAncestorOf(lastTouched_);
    if (passedUp || (touched != popupView && !popupView->isAncestorOf(touched)))
        return;
    lastPressTime_ = time;
    lastTouched_ = touched;
    if (gestureRecognizer(touched))
        closeKeyBoard();
}
