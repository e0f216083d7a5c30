/*
 * Turns an input's format number into a keyboard kind and that kind into Qt input method hints.
 * Bit 0x80 tells two encodings apart: with it the low bits are a set of character classes, without
 * it the whole number is one code.
 */
#include "controls/InputKeyboard.h"

namespace {

constexpr int ClassBitsFlag = 0x80;
constexpr int Digits = 0x01;
constexpr int Letters = 0x02;
constexpr int Japanese = 0x04;
constexpr int HalfWidth = 0x08;
constexpr int Symbols = 0x20;

} // namespace

KeyboardKind InputKeyboard::kindForFormat(int format) {
    return (format & ClassBitsFlag) != 0 ? kindForClassBits(format) : kindForClassCode(format);
}

KeyboardKind InputKeyboard::kindForClassCode(int code) {
    switch (code) {
    case 2:
    case 4:
    case 6:
        return KeyboardKind::AsciiCapable;
    case 3:
    case 5:
    case 8:
        return KeyboardKind::Twitter;
    case 7:
        return KeyboardKind::PlatformDefault;
    // Codes 0 and 1 and those from 9 to 127 end here.
    default:
        return KeyboardKind::NumberPad;
    }
}

KeyboardKind InputKeyboard::kindForClassBits(int format) {
    // Symbols stays out of the mask, so 0xA0 counts as having no class and gets the platform
    // default.
    const int classes = format & (Digits | Letters | Japanese | HalfWidth);
    if (classes == 0)
        return KeyboardKind::PlatformDefault;
    if (classes == Digits)
        return KeyboardKind::NumberPad;
    if ((classes & Digits) == 0)
        return KeyboardKind::Twitter;
    if (classes == (Digits | Letters))
        return KeyboardKind::AsciiCapable;
    // Left over are digits with Japanese or half-width: 0x85 gives NumbersAndPunctuation, and
    // 0xA5, with the symbols bit, gives Twitter.
    return (format & Symbols) != 0 ? KeyboardKind::Twitter : KeyboardKind::NumbersAndPunctuation;
}

Qt::InputMethodHints InputKeyboard::hintsFor(KeyboardKind kind, bool password) {
    Qt::InputMethodHints hints = Qt::ImhNoAutoUppercase | Qt::ImhNoPredictiveText;
    if (password)
        hints |= Qt::ImhHiddenText | Qt::ImhSensitiveData;
    switch (kind) {
    case KeyboardKind::NumberPad:
        return hints | Qt::ImhDigitsOnly;
    case KeyboardKind::AsciiCapable:
        return hints | Qt::ImhLatinOnly;
    case KeyboardKind::NumbersAndPunctuation:
        return hints | Qt::ImhPreferNumbers;
    case KeyboardKind::Twitter:
        return hints | Qt::ImhPreferLatin;
    case KeyboardKind::PlatformDefault:
        break;
    }
    return hints;
}

bool InputKeyboard::focusSuppressesKeyboard(int focus) {
    // Option 3, negative numbers and those above 6 leave the system keyboard in place.
    return (focus >= 0 && focus <= 2) || (focus >= 4 && focus <= 6);
}
