/*
 * Turns an input entity into a line edit: the constructor places it on the page grid, then sets
 * its text, colours, keyboard and state. Typed keys, input method text, drops, menu pastes and
 * middle-button pastes run through filteredEdit, which lets the edit happen and undoes it when the
 * hooks refuse. Gaining the focus asks the hooks first and then switches to the focus look; losing
 * it restores the look and reports the end.
 */
#include "controls/Input.h"

#include "controls/GridGeometry.h"
#include "controls/InputKeyboard.h"
#include "core/Globe.h"
#include "pagelink/InputEntity.h"

#include <QAction>
#include <QContextMenuEvent>
#include <QKeyEvent>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>

#include <utility>

namespace {

// Past the screen edge the field keeps its width; otherwise it ends at the edge, short of it by
// two icon cells, or grows by the icon cell.
qreal fitToScreen(qreal x, qreal width, qreal reserve, qreal screenWidth) {
    if (x > screenWidth)
        return width;
    // With a screen of 320 and a reserve of 10, x 100 and width 250 reach 350, so the width
    // becomes 200 and the field ends at 300.
    if (x + width >= screenWidth)
        return screenWidth - x - 2 * reserve;
    // Here x 100 and width 205 fit, but one more cell reaches 315, past 310, so the width becomes
    // 210. With a reserve of 0 this case cannot arise.
    if (x + width + reserve > screenWidth - reserve)
        return screenWidth - x - reserve;
    return width + reserve;
}

} // namespace

Input::Input(std::shared_ptr<InputEntity> entity, QWidget* parent)
    : QLineEdit(parent), InputControl(std::move(entity)) {
    placeOnGrid();
    applyEntity();
    // The hooks are looked up when Return is pressed, so hooks set after construction are reached
    // too.
    connect(this, &QLineEdit::returnPressed, this, [this] { notifyReturn(); });
}

void Input::placeOnGrid() {
    const Globe* globe = Globe::getInstall();
    const InputEntity& e = *inputEntity;
    const QPointF origin = GridGeometry::origin(e.point_x, e.adjustX, e.point_y, e.adjustY);
    scale_ = GridGeometry::sizeScale(e.size);
    const qreal width =
        fitToScreen(origin.x(), cellsFor(e) * globe->bitmap, iconReserve(e), globe->screenWidth);
    const QRectF frame(origin, QSizeF(width, globe->clospan_height * scale_));
    setGeometry(frame.toRect());
    GridGeometry::raiseExtents(frame);
    setFont(GridGeometry::font(globe->fontSize * scale_));
}

void Input::applyEntity() {
    const InputEntity& e = *inputEntity;
    // This is the alignment by mode; a nonzero position replaces its horizontal part at the end of
    // this method.
    const Qt::Alignment horizontal = e.mode == 4   ? Qt::AlignRight
                                     : e.mode == 5 ? Qt::AlignHCenter
                                                   : Qt::AlignLeft;
    setAlignment(horizontal | Qt::AlignTop);
    setFrame(false);
    setTheDefaultBackgroundColor();
    setTheDefaultForegroundColor();
    setInputKeyBoard(e.format);
    if (e.type == 2)
        setEchoMode(QLineEdit::Password);
    setText(firstText(e));
    if (InputKeyboard::focusSuppressesKeyboard(e.focus))
        suppressSystemKeyboard();
    if (e.disable != 0)
        disableUse();
    // A hidden input has no place on the page: shown, it would open as a window of its own.
    setHidden(e.visible != 0 || !parentWidget());
    if (e.position != 0)
        showPosition();
}

QString Input::text() const {
    const QString shown = QLineEdit::text();
    // QLineEdit::text() is not virtual, so a call through a QLineEdit pointer still gets "1,234"
    // where this gives "1234".
    return inputEntity->format == 11 ? QString(shown).remove(QLatin1Char(',')) : shown;
}

void Input::showPosition() {
    const int code = GridGeometry::alignmentCode(inputEntity->position).horizontal;
    // The vertical bits are carried over, so the top alignment from applyEntity survives.
    setAlignment(GridGeometry::horizontal(code, Qt::AlignLeft) | (alignment() & Qt::AlignVertical_Mask));
}

void Input::paintEvent(QPaintEvent* event) {
    {
        // This painter must end before QLineEdit paints, as a widget takes one active painter at a
        // time. The text then lies over the background and under the border.
        QPainter painter(this);
        look_.paintBackground(painter, rect());
    }
    QLineEdit::paintEvent(event);
    QPainter painter(this);
    look_.paintBorder(painter, rect());
}

void Input::keyPressEvent(QKeyEvent* event) {
    if (isEditMenuKey(event) && !canPerformAction()) {
        event->ignore();
        return;
    }
    // Keys that leave the text as it was, such as the arrows, also pass here; filteredEdit finds
    // no change and asks no hook.
    filteredEdit(event->matches(QKeySequence::Paste), [&] { QLineEdit::keyPressEvent(event); });
}

void Input::inputMethodEvent(QInputMethodEvent* event) {
    filteredEdit(false, [&] { QLineEdit::inputMethodEvent(event); });
}

void Input::dropEvent(QDropEvent* event) {
    filteredEdit(true, [&] { QLineEdit::dropEvent(event); });
}

// The menu shows without waiting for it; its paste goes through the change filter.
void Input::contextMenuEvent(QContextMenuEvent* event) {
    if (!canPerformAction()) {
        event->ignore();
        return;
    }
    QMenu* menu = createStandardContextMenu();
    menu->setAttribute(Qt::WA_DeleteOnClose);
    for (QAction* action : menu->actions()) {
        if (action->objectName() == QLatin1String("edit-paste")) {
            // The standard action is wired to QLineEdit's own paste, which would go round the
            // filter; left connected, it would also paste a second time.
            disconnect(action, &QAction::triggered, nullptr, nullptr);
            connect(action, &QAction::triggered, this, &Input::pasteFiltered);
        }
    }
    menu->popup(event->globalPos());
}

void Input::pasteFiltered() {
    filteredEdit(true, [this] { paste(); });
}

void Input::focusInEvent(QFocusEvent* event) {
    if (!mayBeginEditing()) {
        clearFocus();
        return;
    }
    QLineEdit::focusInEvent(event);
    beginEditing();
    notifyEditingBegan();
    // Comes after the base handler, which selects the text when the focus arrives by Tab, so
    // hasSelectedText() already counts that selection.
    focusingPress_.focusedIn(event, hasSelectedText());
}

void Input::focusOutEvent(QFocusEvent* event) {
    focusingPress_.focusedOut();
    QLineEdit::focusOutEvent(event);
    endEdit();
    notifyEditingEnded();
}

void Input::mousePressEvent(QMouseEvent* event) {
    // A held press never reaches QLineEdit, so it neither moves the cursor nor drops the
    // selection.
    if (focusingPress_.holdsPress(event)) {
        event->accept();
        return;
    }
    QLineEdit::mousePressEvent(event);
}

void Input::mouseMoveEvent(QMouseEvent* event) {
    if (focusingPress_.holdsMove()) {
        event->accept();
        return;
    }
    QLineEdit::mouseMoveEvent(event);
}

// The middle button pastes the X selection: a paste as any other, checked as one, and none where the
// page takes no paste.
void Input::mouseReleaseEvent(QMouseEvent* event) {
    // Told of the release before the branches below, since some of them return without calling the
    // base handler.
    focusingPress_.released();
    if (event->button() != Qt::MiddleButton) {
        QLineEdit::mouseReleaseEvent(event);
        return;
    }
    if (!canPerformAction()) {
        event->accept();
        return;
    }
    filteredEdit(true, [&] { QLineEdit::mouseReleaseEvent(event); });
}

bool Input::focusNextPrevChild(bool next) {
    // With hooks set, the key counts as used whatever they do with it; Qt's own focus order
    // applies only without hooks.
    return notifyTab(next) || QLineEdit::focusNextPrevChild(next);
}

void Input::beginEditing() {
    if (isEnabled())
        hDrectBorderStyle();
}

void Input::endEdit() {
    // A field that is disabled by the time it loses the focus keeps the look it has.
    if (isEnabled())
        restoreHDrectBorderStyle();
}

void Input::restoreEditedText(const QString& text, int cursor) {
    setText(text);
    // setText leaves the cursor at the end, so the old position has to be set after it.
    setCursorPosition(cursor);
}
