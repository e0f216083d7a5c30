/*
 * Tests texts against fixed sets of UTF-16 code unit ranges. Each accessor builds its set from the
 * range constants on first use and keeps it in a function-local static, so a caller may hold on to
 * the returned reference or its address. Matching looks at membership alone, one code unit at a
 * time, so order plays no part: "1-.-" matches digits().
 */
#include "input/CharacterSet.h"

#include <algorithm>

namespace {

using Range = CharacterSet::Range;

constexpr Range Lf{u'\n', u'\n'};
constexpr Range Cr{u'\r', u'\r'};
constexpr Range Space{u' ', u' '};
constexpr Range Comma{u',', u','};
// "-" (U+002D) and "." (U+002E) are neighbours, so one range holds both, while the comma just
// below them at U+002C stays out.
constexpr Range MinusDot{u'-', u'.'};
constexpr Range Numerals{u'0', u'9'};
// Together with SymbolsLetters this gives printable ASCII without the digits and the space; it
// also takes in ",", "-" and ".".
constexpr Range SymbolsBelowDigits{u'!', u'/'};
constexpr Range SymbolsLetters{u':', u'~'};
constexpr Range Printable{u' ', u'~'};
constexpr Range Yen{u'\u00A5', u'\u00A5'};
constexpr Range Cjk{u'\u0800', u'\u9FBF'};
constexpr Range WidthForms{u'\uFF00', u'\uFFEF'};

} // namespace

CharacterSet::CharacterSet(std::initializer_list<Range> ranges) : ranges_(ranges) {}

bool CharacterSet::contains(char16_t unit) const {
    return std::any_of(ranges_.begin(), ranges_.end(),
                       [unit](const Range& r) { return r.first <= unit && unit <= r.last; });
}

bool CharacterSet::matches(QStringView text) const {
    // all_of is true for an empty range, so the empty text has to be refused separately.
    return !text.isEmpty() &&
           std::all_of(text.begin(), text.end(), [this](QChar c) { return contains(c.unicode()); });
}

const CharacterSet& CharacterSet::digits() {
    static const CharacterSet set{Space, MinusDot, Numerals};
    return set;
}

const CharacterSet& CharacterSet::digitsWithComma() {
    // The comma lets a grouped number such as "1,234.50" match.
    static const CharacterSet set{Space, Comma, MinusDot, Numerals};
    return set;
}

const CharacterSet& CharacterSet::lettersSymbols() {
    static const CharacterSet set{Space, SymbolsBelowDigits, SymbolsLetters, Yen};
    return set;
}

const CharacterSet& CharacterSet::digitsLettersSymbols() {
    static const CharacterSet set{Printable, Yen};
    return set;
}

const CharacterSet& CharacterSet::japanese() {
    static const CharacterSet set{Space, Cjk, WidthForms};
    return set;
}

const CharacterSet& CharacterSet::halfWidth() {
    static const CharacterSet set{Space, WidthForms};
    return set;
}

const CharacterSet& CharacterSet::digitsJapanese() {
    static const CharacterSet set{Space, MinusDot, Numerals, Cjk, WidthForms};
    return set;
}

const CharacterSet& CharacterSet::digitsHalfWidth() {
    static const CharacterSet set{Space, MinusDot, Numerals, WidthForms};
    return set;
}

const CharacterSet& CharacterSet::lettersSymbolsJapanese() {
    // Only the ASCII digits are left out: the full-width digits U+FF10 to U+FF19 lie in WidthForms
    // and match.
    static const CharacterSet set{Space, SymbolsBelowDigits, SymbolsLetters, Yen, Cjk, WidthForms};
    return set;
}

const CharacterSet& CharacterSet::lettersSymbolsHalfWidth() {
    static const CharacterSet set{Space, SymbolsBelowDigits, SymbolsLetters, Yen, WidthForms};
    return set;
}

const CharacterSet& CharacterSet::lettersSymbolsJapaneseHalfWidthNoSpace() {
    // Only U+0020 is left out; the ideographic space U+3000 lies in Cjk and still matches.
    static const CharacterSet set{SymbolsBelowDigits, SymbolsLetters, Yen, Cjk, WidthForms};
    return set;
}

const CharacterSet& CharacterSet::printableHalfWidth() {
    static const CharacterSet set{Printable, Yen, WidthForms};
    return set;
}

const CharacterSet& CharacterSet::printableJapanese() {
    static const CharacterSet set{Printable, Yen, Cjk, WidthForms};
    return set;
}

const CharacterSet& CharacterSet::printableJapaneseLineBreaks() {
    // Printable starts at the space, so the line breaks need ranges of their own; a tab still
    // fails.
    static const CharacterSet set{Lf, Cr, Printable, Yen, Cjk, WidthForms};
    return set;
}
