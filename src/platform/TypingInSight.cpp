/*
 * Watches the application's events ahead of their receivers and, when a key is about to write into
 * the focused editor, has the editor brought into sight first. The filter never consumes an event,
 * so typing goes on as usual.
 */
#include "platform/TypingInSight.h"

#include "platform/CoveredKeys.h"
#include "platform/FieldInSight.h"
#include "platform/OnScreenKeyboard.h"

#include <QApplication>
#include <QInputMethodEvent>
#include <QKeyEvent>

TypingInSight::TypingInSight(QObject* parent) : QObject(parent) {
    QCoreApplication::instance()->installEventFilter(this);
}

// A key that writes or deletes, from the keyboard or from the input method; not the input method's
// own bookkeeping, which comes with the focus too.
bool TypingInSight::types(const QEvent* event) {
    if (event->type() == QEvent::KeyPress) {
        const auto* key = static_cast<const QKeyEvent*>(event);
        // Arrow and modifier keys carry no text and so do not count; Backspace and Delete count
        // whatever text they carry.
        return !key->text().isEmpty() || key->key() == Qt::Key_Backspace || key->key() == Qt::Key_Delete;
    }
    if (event->type() == QEvent::InputMethod) {
        const auto* typed = static_cast<const QInputMethodEvent*>(event);
        return !typed->commitString().isEmpty() || !typed->preeditString().isEmpty() ||
               typed->replacementLength() != 0;
    }
    return false;
}

bool TypingInSight::eventFilter(QObject* watched, QEvent* event) {
    if (!types(event))
        return false;
    QWidget* field = QApplication::focusWidget();
    // A key event can pass through other objects, such as the window or a parent, so only the
    // focused widget's own turn counts. Without a focused widget this first test also ends the
    // function before field is used.
    if (watched != field || !OnScreenKeyboard::takesKeyboard(field) || CoveredKeys::covered(field))
        return false;
    const OnScreenKeyboard& keyboard = OnScreenKeyboard::instance();
    // The keyboard's frame matters only to a field in the same window; otherwise an empty
    // rectangle is passed.
    const bool underKeyboard = keyboard.window() && field->window() == keyboard.window()->window();
    FieldInSight::bring(field, underKeyboard ? keyboard.frame() : QRect());
    return false;
}
