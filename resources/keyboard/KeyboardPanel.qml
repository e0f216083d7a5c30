import QtQuick
import QtQuick.VirtualKeyboard

// Qt Virtual Keyboard's panel in the terminal's window: its host gives it the window's width, and the
// keyboard's style gives it its height.
InputPanel {
}
