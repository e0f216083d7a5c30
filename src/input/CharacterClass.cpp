/*
 * Turns an input's numeric format into a rule for the characters it accepts, then tests text
 * against that rule. A format with bit 0x80 set picks a table row by its low four bits, while
 * other formats are plain codes handled in a switch. check returns a verdict together with a
 * message key for the caller to show.
 */
#include "input/CharacterClass.h"

#include "input/CharacterSet.h"

#include <array>
#include <utility>

namespace {

constexpr int BitForm = 0x80;
constexpr int ClassBits = 0x0F;

struct BitClass {
    // An accessor rather than a set, so building this table at start-up calls none of them;
    // forBits fetches the set when it is needed.
    const CharacterSet& (*set)();
    const char* messageKey;
    bool digitsFirst;
};

// Indexed by the low four bits of a bit-form format.
const std::array<BitClass, 16> BitClasses{{
    {&CharacterSet::digits, "input_num", false},
    {&CharacterSet::digits, "input_num", false},
    {&CharacterSet::lettersSymbols, "input_char", false},
    {&CharacterSet::digitsLettersSymbols, "input_num_char", false},
    {&CharacterSet::japanese, "input_jp", true},
    {&CharacterSet::digitsJapanese, "input_num_jp", false},
    {&CharacterSet::lettersSymbolsJapanese, "input_char_jp", true},
    {&CharacterSet::printableJapaneseLineBreaks, "input_num_char_jp", false},
    {&CharacterSet::halfWidth, "input_jp_half", true},
    {&CharacterSet::digitsHalfWidth, "input_num_half", false},
    {&CharacterSet::lettersSymbolsHalfWidth, "input_char_half", true},
    {&CharacterSet::printableHalfWidth, "input_num_char_half", false},
    {&CharacterSet::japanese, "input_jp_half", true},
    {&CharacterSet::digitsJapanese, "input_num_jp_half", false},
    {&CharacterSet::lettersSymbolsJapaneseHalfWidthNoSpace, "input_char_jp_half", true},
    {&CharacterSet::printableJapanese, "input_num_jp_half", false},
}};

} // namespace

// The set is borrowed, not copied, so it must outlive this object. It may be null for every kind
// but Set, the only one for which check dereferences it.
CharacterClass::CharacterClass(Kind kind, const CharacterSet* set, QString messageKey, bool digitsFirst)
    : kind_(kind), set_(set), messageKey_(std::move(messageKey)), digitsFirst_(digitsFirst) {}

CharacterClass CharacterClass::forFormat(int format) {
    // Exactly 0x80 is taken out before the table lookup, so row 0 is reached only when some of
    // bits 4 to 6 are set too, as in 0x90. Those bits are otherwise ignored: 0x85 and 0x95 both
    // pick row 5.
    if (format == BitForm)
        return CharacterClass(Kind::Camera, nullptr, QStringLiteral("input_camrea"));
    return (format & BitForm) ? forBits(format & ClassBits) : forCode(format);
}

CharacterClass CharacterClass::forCode(int code) {
    switch (code) {
    case 1:
        return {Kind::Set, &CharacterSet::digits(), QStringLiteral("input_num")};
    case 2:
    case 6:
        return {Kind::Set, &CharacterSet::digitsLettersSymbols(), QStringLiteral("input_num_char")};
    case 3:
        return {Kind::Set, &CharacterSet::printableJapaneseLineBreaks(), QStringLiteral("input_num_char_jp")};
    case 4:
        return {Kind::Set, &CharacterSet::lettersSymbols(), QStringLiteral("input_char")};
    case 5:
        return {Kind::Set, &CharacterSet::japanese(), QStringLiteral("input_jp")};
    case 7:
        return CharacterClass(Kind::PassAll);
    case 8:
        return {Kind::Set, &CharacterSet::halfWidth(), QStringLiteral("input_half")};
    case 11:
        return {Kind::Set, &CharacterSet::digitsWithComma(), QStringLiteral("input_num")};
    // An unlisted code, 0 included, refuses all text, even empty text, and gives no message key.
    default:
        return CharacterClass(Kind::RefuseAll);
    }
}

CharacterClass CharacterClass::forBits(int bits) {
    // The caller's mask keeps the index within 0 to 15, matching the 16 rows.
    const BitClass& c = BitClasses[bits];
    return {Kind::Set, &c.set(), QString::fromLatin1(c.messageKey), c.digitsFirst};
}

CharacterClass::Result CharacterClass::check(QStringView text) const {
    switch (kind_) {
    case Kind::Camera:
        return {true, messageKey_};
    case Kind::PassAll:
        return {true, {}};
    case Kind::RefuseAll:
        return {false, {}};
    case Kind::Set:
        break;
    }
    if (text.isEmpty())
        return {true, {}};
    // Rows with this flag refuse text made up of digits alone before their own set is consulted.
    // Format 0x84 picks row 4, so "123" is refused with "input_jp".
    if (digitsFirst_ && CharacterSet::digits().matches(text))
        return {false, messageKey_};
    // The key is returned on success as well, so the verdict, not the presence of a key, tells
    // whether the text passed.
    return {set_->matches(text), messageKey_};
}
