#pragma once

#include <Qt>

// The on-screen keyboard kinds that an input's format asks for.
enum class KeyboardKind { PlatformDefault, NumberPad, AsciiCapable, NumbersAndPunctuation, Twitter };

// The keyboard of an input, recorded as input method hints: the kind chosen from the format byte,
// never automatic capitals, no predictions (autocorrection is off on every input), and for
// password inputs hidden, sensitive text.
class InputKeyboard {
public:
    InputKeyboard() = delete;

    static KeyboardKind kindForFormat(int format);
    static Qt::InputMethodHints hintsFor(KeyboardKind kind, bool password);

    // The focus options 0, 1, 2, 4, 5 and 6 keep the system keyboard away from an input.
    static bool focusSuppressesKeyboard(int focus);

private:
    static KeyboardKind kindForClassCode(int code);
    static KeyboardKind kindForClassBits(int format);
};
