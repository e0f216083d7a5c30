/*
 * Takes the key, input method, paste, menu, focus and mouse events of the text area and decides
 * what reaches QPlainTextEdit. Edits are wrapped in a closure and handed to the owner's filter,
 * which runs the closure to let the edit happen. A paste by key passes the filter twice, nested:
 * once for the key and once when the base class calls insertFromMimeData. Focus events also drive
 * focusingPress_, which decides whether the mouse presses and moves that follow are held back.
 */
#include "controls/RichBoxTextView.h"

#include "controls/InputControl.h"
#include "controls/ScrollIndicators.h"
#include "platform/FingerScrolling.h"

#include <QContextMenuEvent>
#include <QKeyEvent>
#include <QMenu>
#include <QMimeData>
#include <QMouseEvent>

namespace {

// The standard menu's actions that would copy or take the shown text out of a masked view.
const QStringList revealingActions{QStringLiteral("edit-cut"), QStringLiteral("edit-copy"),
                                   QStringLiteral("edit-undo"), QStringLiteral("edit-redo")};

} // namespace

RichBoxTextView::RichBoxTextView(QWidget* parent) : QPlainTextEdit(parent) {
    FingerScrolling::enable(this);
    ScrollIndicators::makeThin(this);
}

// The closures capture the event or the data by reference, so a filter has to run them before it
// returns and must not store them.
void RichBoxTextView::runEdit(bool pasted, const Edit& edit) {
    if (filterEdit)
        filterEdit(pasted, edit);
    else
        edit();
}

void RichBoxTextView::keyPressEvent(QKeyEvent* event) {
    // Both keys end here even when no function is set, so neither reaches the base class to break
    // the line.
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        if (returnPressed)
            returnPressed();
        return;
    }
    const bool tab = event->key() == Qt::Key_Tab || event->key() == Qt::Key_Backtab;
    // Shift+Tab can arrive as Backtab or as Tab with the Shift modifier; both give false, meaning
    // backward. When the function is unset or moves no focus, the key goes on as an ordinary edit.
    if (tab && tabPressed &&
        tabPressed(event->key() == Qt::Key_Tab && !(event->modifiers() & Qt::ShiftModifier)))
        return;
    const bool revealing = event->matches(QKeySequence::Copy) || event->matches(QKeySequence::Cut);
    if ((InputControl::isEditMenuKey(event) && !InputControl::canPerformAction()) || (masked && revealing)) {
        // An ignored key is offered to the parent widget instead of being swallowed.
        event->ignore();
        return;
    }
    runEdit(event->matches(QKeySequence::Paste), [&] { QPlainTextEdit::keyPressEvent(event); });
}

void RichBoxTextView::inputMethodEvent(QInputMethodEvent* event) {
    runEdit(false, [&] { QPlainTextEdit::inputMethodEvent(event); });
}

void RichBoxTextView::insertFromMimeData(const QMimeData* source) {
    runEdit(true, [&] { QPlainTextEdit::insertFromMimeData(source); });
}

QMimeData* RichBoxTextView::createMimeDataFromSelection() const {
    // The base class uses this for copying and dragging alike. A masked view answers with an
    // object that holds no data, not with a null pointer.
    return masked ? new QMimeData : QPlainTextEdit::createMimeDataFromSelection();
}

// The menu shows without waiting for it; its paste reaches insertFromMimeData.
void RichBoxTextView::contextMenuEvent(QContextMenuEvent* event) {
    if (!InputControl::canPerformAction()) {
        event->ignore();
        return;
    }
    QMenu* menu = createStandardContextMenu(event->pos());
    // actions() returns a list of its own, so actions can be removed from the menu while the loop
    // runs.
    if (masked)
        for (QAction* action : menu->actions())
            if (revealingActions.contains(action->objectName()))
                menu->removeAction(action);
    // popup returns at once, so the menu has to outlive this call and is deleted when it closes.
    menu->setAttribute(Qt::WA_DeleteOnClose);
    menu->popup(event->globalPos());
}

void RichBoxTextView::focusInEvent(QFocusEvent* event) {
    // On a refusal the base class does not see the focus event and editingBegan is not called.
    if (mayBeginEditing && !mayBeginEditing()) {
        clearFocus();
        return;
    }
    QPlainTextEdit::focusInEvent(event);
    if (editingBegan)
        editingBegan();
    // The selection is read last, so that one made by the base class or by editingBegan counts.
    focusingPress_.focusedIn(event, textCursor().hasSelection());
}

void RichBoxTextView::focusOutEvent(QFocusEvent* event) {
    focusingPress_.focusedOut();
    QPlainTextEdit::focusOutEvent(event);
    if (editingEnded)
        editingEnded();
}

void RichBoxTextView::mousePressEvent(QMouseEvent* event) {
    // A held press does not reach the base class, so it leaves cursor and selection as they are.
    if (focusingPress_.holdsPress(event)) {
        event->accept();
        return;
    }
    QPlainTextEdit::mousePressEvent(event);
}

void RichBoxTextView::mouseMoveEvent(QMouseEvent* event) {
    if (focusingPress_.holdsMove()) {
        event->accept();
        return;
    }
    QPlainTextEdit::mouseMoveEvent(event);
}

// The middle button's paste of the X selection reaches insertFromMimeData, unless the page takes no
// paste.
void RichBoxTextView::mouseReleaseEvent(QMouseEvent* event) {
    // This comes before the early return, so that a middle button release ends the held press as
    // well.
    focusingPress_.released();
    if (event->button() == Qt::MiddleButton && !InputControl::canPerformAction()) {
        event->accept();
        return;
    }
    QPlainTextEdit::mouseReleaseEvent(event);
}
