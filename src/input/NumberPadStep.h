#pragma once

#include <optional>

// What the number-pad step of the keyboard handlers knows when the keyboard shows.
struct NumberPadState {
    bool keyboardWindow = true;
    // The focused input, its format, and whether its editor has the keyboard focus.
    bool hasInput = false;
    int format = 0;
    bool firstResponder = false;
    // The panel has reported a frame; the input keeps an input view of its own.
    bool keyboardFound = false;
    bool ownInputView = false;
    // A settings screen owns the keyboard.
    bool settingKeyBoard = false;
    // A tablet-sized window's number pad has no Done button.
    bool tablet = false;
    // A Done button is still on the keyboard (Globe.mDoneButton).
    bool doneButtonOn = false;
    // The did-show form of the step (else will-show).
    bool didShow = false;
};

// What the step does, in this order: remove the Done button, hide it, set the number-keyboard flag,
// add a new Done button, mark the keyboard up, lift the input above the keyboard.
struct NumberPadSteps {
    bool removeButton = false;
    bool hideButton = false;
    std::optional<bool> numberKeyboard;
    bool addButton = false;
    bool keyboardUp = false;
    bool scroll = false;
    // False ends the keyboard handler after these steps.
    bool goOn = true;

    bool operator==(const NumberPadSteps&) const = default;
};

// The Done button of the number pad: which inputs get one and what each show of the keyboard
// does with it. On a phone every show of the number pad for its focused input gets a new one; a
// tablet's number pad has none.
class NumberPadStep {
public:
    NumberPadStep() = delete;

    // Formats 1, 11 and 129 accept digits only and get the number pad.
    static bool isNumberFormat(int format) { return format == 1 || format == 11 || format == 129; }
    // The begin-editing checks weigh the Done button for format 1 and the formats whose low four
    // bits are 0x1.
    static bool weighsDoneButton(int format) { return format == 1 || (format & 0xF) == 0x1; }

    static NumberPadSteps decide(const NumberPadState& s);
};
