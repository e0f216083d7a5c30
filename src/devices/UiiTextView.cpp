/*
 * Routes key presses, pastes and programmatic typing through one gate, mayChange, before the base
 * editor alters the text. The textChanged signal then reports the result to the delegate, and
 * focus events bracket the editing session. Each delegate callback is optional, and an unset
 * shouldChange or shouldBeginEditing permits the action.
 */
#include "devices/UiiTextView.h"

#include "platform/FingerScrolling.h"

#include <QKeyEvent>
#include <QMimeData>

UiiTextView::UiiTextView(QWidget* parent) : QPlainTextEdit(parent) {
    FingerScrolling::enable(this);
    connect(this, &QPlainTextEdit::textChanged, this, [this] {
        // A didChange handler may rewrite the text through setText, which raises textChanged
        // again; the flag stops that from recursing.
        if (changing_ || !delegate_.didChange)
            return;
        changing_ = true;
        delegate_.didChange();
        changing_ = false;
    });
}

void UiiTextView::setText(const QString& text) {
    // Equal text returns early, so the caret stays put and no change is reported.
    if (text == toPlainText())
        return;
    setPlainText(text);
    moveCursor(QTextCursor::End);
}

void UiiTextView::type(const QString& replacement) {
    if (mayChange(replacement))
        insertPlainText(replacement);
}

bool UiiTextView::mayChange(const QString& replacement) {
    const UiiInput::Edit edit =
        delegate_.shouldChange ? delegate_.shouldChange(replacement) : UiiInput::Edit::accept;
    // Losing the focus leads to focusOutEvent and so to didEndEditing; the line end itself is not
    // inserted.
    if (edit == UiiInput::Edit::endEditing)
        clearFocus();
    return edit == UiiInput::Edit::accept;
}

void UiiTextView::keyPressEvent(QKeyEvent* event) {
    const bool lineEnd = event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
    const bool deleting = event->key() == Qt::Key_Backspace || event->key() == Qt::Key_Delete;
    const QString replacement = lineEnd ? QStringLiteral("\n") : deleting ? QString() : event->text();
    // Arrow keys carry no text and Ctrl combinations carry control characters, so they bypass the
    // gate here. A paste shortcut is still checked, because the base class brings it to
    // insertFromMimeData.
    if (!lineEnd && !deleting && (replacement.isEmpty() || !replacement.at(0).isPrint())) {
        QPlainTextEdit::keyPressEvent(event);
        return;
    }
    if (mayChange(replacement))
        QPlainTextEdit::keyPressEvent(event);
}

void UiiTextView::insertFromMimeData(const QMimeData* source) {
    if (mayChange(source->text()))
        QPlainTextEdit::insertFromMimeData(source);
}

void UiiTextView::focusInEvent(QFocusEvent* event) {
    if (delegate_.shouldBeginEditing && !delegate_.shouldBeginEditing()) {
        clearFocus();
        return;
    }
    QPlainTextEdit::focusInEvent(event);
    if (delegate_.didBeginEditing)
        delegate_.didBeginEditing();
}

void UiiTextView::focusOutEvent(QFocusEvent* event) {
    QPlainTextEdit::focusOutEvent(event);
    if (delegate_.didEndEditing)
        delegate_.didEndEditing();
}
