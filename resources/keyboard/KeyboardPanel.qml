import QtQuick
import QtQuick.VirtualKeyboard

// Qt Virtual Keyboard's panel in the terminal's window: its host gives it the window's width and the
// least height a finger can use, and the keyboard's style gives it its height.
InputPanel {
    // The keyboard has found its layouts, which it reads from a folder on a thread.
    readonly property bool hasLayout: keyboard.layout.length > 0
    // The layout whose keys show: letters, symbols or the number pad.
    readonly property string layoutShown: keyboard.layout

    // The style's own design width, read before it is narrowed.
    property real styleDesignWidth: 0

    // The Done key that the terminal lays over the number pad's lower left, where the pad has its
    // language key: while the Done key shows, that key gives it its place, neither drawn nor
    // taking taps, as the blank key of a phone's number pad does.
    property bool doneKeyShown: false
    readonly property Item keyUnderDone: doneKeyShown ? languageKeyIn(keyboard.keyboardLayoutLoader.item) : null

    Binding {
        target: keyUnderDone
        property: "opacity"
        value: 0
        when: keyUnderDone !== null
        restoreMode: Binding.RestoreBindingOrValue
    }
    Binding {
        target: keyUnderDone
        property: "enabled"
        value: false
        when: keyUnderDone !== null
        restoreMode: Binding.RestoreBindingOrValue
    }

    function languageKeyIn(item) {
        if (!item)
            return null
        if (item.objectName === "changeLanguageKey")
            return item
        for (let i = 0; i < item.children.length; ++i) {
            const found = languageKeyIn(item.children[i])
            if (found)
                return found
        }
        return null
    }

    // Gives the keyboard the window's width. Where the style's proportions would make it lower than
    // the least height, its design is narrowed until it is that tall, so that its keys and their
    // letters grow with it.
    function fit(windowWidth, leastHeight) {
        const style = keyboard.style
        if (style) {
            if (styleDesignWidth === 0)
                styleDesignWidth = style.keyboardDesignWidth
            style.keyboardDesignWidth = leastHeight > 0 && windowWidth > 0
                    ? Math.min(styleDesignWidth, windowWidth * style.keyboardDesignHeight / leastHeight)
                    : styleDesignWidth
        }
        width = windowWidth
    }

    // Hidden and shown again, the rows of keys are laid out anew from the keys' present sizes.
    function layOutKeysAgain() {
        visible = false
        visible = true
    }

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
