import QtQuick
import QtQuick.VirtualKeyboard

// Qt Virtual Keyboard's panel in the terminal's window: its host gives it the window's width, and the
// keyboard's style gives it its height.
InputPanel {
    // The keyboard has found its layouts, which it reads from a folder on a thread.
    readonly property bool hasLayout: keyboard.layout.length > 0

    // The number pad in place of the layout for the focused editor, built while the panel is hidden;
    // false where the keyboard's language has none.
    function buildNumberPad() {
        const numberPad = keyboard.findLayout(keyboard.locale, "digits")
        if (numberPad.length === 0)
            return false
        keyboard.layout = numberPad
        return true
    }

    // The layout for the focused editor again.
    function restoreLayout() {
        keyboard.updateLayout()
    }
}
