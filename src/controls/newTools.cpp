/*
 * Applies an input's focus colours or restores its default ones, and does nothing when
 * InputControl::of finds no input for the widget.
 */
#include "controls/newTools.h"

#include "controls/InputControl.h"

void newTools::selectInputBgColorAndFgColor(QWidget* control) {
    if (InputControl* input = InputControl::of(control))
        input->applyFocusColours();
}

void newTools::cancelSelectInputBgColorAndFgColor(QWidget* control) {
    if (InputControl* input = InputControl::of(control)) {
        input->setTheDefaultBackgroundColor();
        input->setTheDefaultForegroundColor();
    }
}
