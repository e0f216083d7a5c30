#pragma once

#include <QStringView>

#include <initializer_list>
#include <vector>

// A set of UTF-16 code units given as closed ranges. A text matches when it is not empty and every
// code unit is a member, so a surrogate pair (an emoji) never matches: no set reaches U+D800.
class CharacterSet {
public:
    struct Range {
        char16_t first;
        char16_t last;
    };

    CharacterSet(std::initializer_list<Range> ranges);

    bool contains(char16_t unit) const;
    bool matches(QStringView text) const;

    // The sets the input classes are made of. "Japanese" is U+0800 to U+9FBF (kana, CJK punctuation,
    // ideographs) with U+FF00 to U+FFEF; "half-width" is U+FF00 to U+FFEF (full-width ASCII forms,
    // half-width katakana and the other width forms); "symbols" is printable ASCII but the digits,
    // with the yen sign; "digits" is 0 to 9 with "-", "." and the space.
    static const CharacterSet& digits();
    static const CharacterSet& digitsWithComma();
    static const CharacterSet& lettersSymbols();
    static const CharacterSet& digitsLettersSymbols();
    static const CharacterSet& japanese();
    static const CharacterSet& halfWidth();
    static const CharacterSet& digitsJapanese();
    static const CharacterSet& digitsHalfWidth();
    static const CharacterSet& lettersSymbolsJapanese();
    static const CharacterSet& lettersSymbolsHalfWidth();
    static const CharacterSet& lettersSymbolsJapaneseHalfWidthNoSpace();
    static const CharacterSet& printableHalfWidth();
    static const CharacterSet& printableJapanese();
    static const CharacterSet& printableJapaneseLineBreaks();

private:
    std::vector<Range> ranges_;
};
