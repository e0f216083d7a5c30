/*
 * Decides from a snapshot of the keyboard's state what its handler has to do, without touching a
 * widget. The first case that fits returns: no window, a tablet, an input without the number pad,
 * a number input without the focus, and last the phone's number pad. An unset numberKeyboard
 * leaves that flag as it is.
 */
#include "input/NumberPadStep.h"

NumberPadSteps NumberPadStep::decide(const NumberPadState& s) {
    NumberPadSteps steps;
    const bool numberPad = s.hasInput && isNumberFormat(s.format);
    steps.removeButton = s.settingKeyBoard || (s.hasInput && !numberPad);
    if (!s.keyboardWindow) {
        steps.goOn = false;
        return steps;
    }
    if (s.tablet) {
        // A window turned from a phone's size to a tablet's takes the phone's Done away.
        steps.removeButton = steps.removeButton || s.doneButtonOn;
        steps.keyboardUp = true;
        steps.scroll = s.didShow;
        return steps;
    }
    if (!numberPad) {
        steps.numberKeyboard = false;
        // Hiding happens only with no input and no settings screen, as either of them has already
        // asked for removal above.
        if (s.doneButtonOn && !steps.removeButton)
            steps.hideButton = true;
        else
            steps.scroll = s.didShow;
        return steps;
    }
    steps.removeButton = true;
    if (!s.firstResponder) {
        steps.goOn = false;
        return steps;
    }
    steps.numberKeyboard = true;
    // An input view of its own or a settings screen gets no new button, and then the input is not
    // lifted either.
    steps.addButton = s.keyboardFound && !s.ownInputView && !s.settingKeyBoard;
    steps.keyboardUp = steps.addButton;
    steps.scroll = steps.addButton;
    return steps;
}
