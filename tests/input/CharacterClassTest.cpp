/*
 * Checks by table which texts each input format takes. forFormat() turns a format number into a
 * class, and check() returns whether the text passed together with a message key. Small codes name
 * fixed classes, while numbers from 0x80 up combine sets by bits. The key names the class and not
 * the failure: for non-empty text it is expected on a pass as well as on a refusal. The remaining
 * tests cover the cases the table leaves out: empty text, camera formats, codes without a class
 * and the exact edges of the sets.
 */
#include "input/CharacterClass.h"

#include <QStringList>

#include <gtest/gtest.h>

// What each character class of an input accepts, as the server sees it through the format byte.
// Sample texts: ASCII digits and letters, full-width forms (Ａ U+FF21, １ U+FF11), half-width
// katakana (ｱ U+FF71), hiragana, katakana, kanji, the yen sign, an accented Latin letter and an
// emoji (a surrogate pair).

namespace {

// One format with texts on both sides. messageKey is expected for the accepted texts as well as
// for the refused ones.
struct ClassRow {
    int format;
    const char* messageKey;
    QStringList accepted;
    QStringList refused;
};

// Labels a failure with the format as two hex digits, so 11 reads 0x0b. The text is filled in
// last, so a percent sign inside it cannot be taken for a placeholder.
QString describe(int format, const QString& text) {
    return QStringLiteral("format 0x%1, text \"%2\"").arg(format, 2, 16, QChar(u'0')).arg(text);
}

const QList<ClassRow>& classRows() {
    // Bits add up: 0x85 is 0x80 + 0x04 + 0x01, so "123あ" passes and "a" does not. The bit form is
    // not a plain copy of the old codes: 5 takes blanks while 0x84 refuses them. Codes 1 and 11
    // share a key but differ in the comma, and 0x8F has the key of 0x8D although it also takes
    // letters.
    static const QList<ClassRow> rows{
        // Old-form codes.
        {1,
         "input_num",
         {"0123456789", "12.5", "-3", "1 2", "   "},
         {"1,5", "a", "１２３", "ｱ", "漢字", "😀", "¥"}},
        {2, "input_num_char", {"Abc-_", "A1", "12.5", "~ ", "¥100"}, {"漢字", "Ａ", "ｱ", "😀", "a\nb", "é"}},
        {3, "input_num_char_jp", {"a\r\nb", "A1", "あいう漢字", "ｱ", "Ａ１", "¥"}, {"😀", "é", "\t"}},
        {4, "input_char", {"Abc-_", "¥", " ", "a.b"}, {"A1", "漢", "Ａ", "😀"}},
        {5,
         "input_jp",
         {"１２３", "あいう", "アイウ", "漢字", "Ａ", "ｱｲｳ", "   "},
         {"123", "abc", "漢字a", "😀"}},
        {6, "input_num_char", {"Abc-_", "A1"}, {"漢字", "😀"}},
        {8, "input_half", {"ｱｲｳ", "Ａ", "１", " "}, {"あ", "漢", "1", "a", "😀"}},
        {11, "input_num", {"5,678.5", "1,5", "-3"}, {"a", "１", "😀"}},
        // Bit form: 0x80 with digits 0x01, letters and symbols 0x02, Japanese 0x04, half-width 0x08.
        {0x81, "input_num", {"12.5", "   "}, {"1,5", "a", "１", "漢"}},
        {0x90, "input_num", {"12"}, {"a", "ｱ"}},
        {0x82, "input_char", {"Abc-_", "¥"}, {"A1", "ｱ", "漢", "Ａ"}},
        {0x83, "input_num_char", {"A1 ~"}, {"漢", "ｱ", "Ａ"}},
        {0x84,
         "input_jp",
         {"１２３", "あいう", "アイウ", "漢字", "Ａ", "ｱ"},
         {"123", "   ", "-.", "ab", "😀"}},
        {0x85, "input_num_jp", {"123あ", "   ", "１"}, {"a", "😀"}},
        {0x86, "input_char_jp", {"a b漢", "Ａ"}, {"123", "a1", "😀"}},
        {0x87, "input_num_char_jp", {"a\r\n1漢ｱ"}, {"😀", "é"}},
        {0x88, "input_jp_half", {"ｱｲｳ", "Ａ１"}, {"123", "あ", "a"}},
        {0x89, "input_num_half", {"12ｱ", "  ", "Ａ"}, {"a", "あ", "漢"}},
        {0x8A, "input_char_half", {"aｱ", "a b", "Ａ"}, {"1", "あ", "漢"}},
        {0x8B, "input_num_char_half", {"a1 ｱ", "Ａ"}, {"あ", "漢", "a\nb"}},
        {0x8C, "input_jp_half", {"あｱ", "漢", "Ａ"}, {"1", "a"}},
        {0x8D, "input_num_jp_half", {"1あｱ", "漢"}, {"a"}},
        {0x8E, "input_char_jp_half", {"aあｱ", "!"}, {"a b", "1", "😀"}},
        {0x8F, "input_num_jp_half", {"a 1あｱ"}, {"a\nb", "😀"}},
    };
    return rows;
}

TEST(CharacterClass, EachClassAcceptsItsSetAndRefusesTheRestWithItsMessage) {
    for (const ClassRow& row : classRows()) {
        const CharacterClass cls = CharacterClass::forFormat(row.format);
        for (const QString& text : row.accepted) {
            const CharacterClass::Result r = cls.check(text);
            EXPECT_TRUE(r.passed) << describe(row.format, text).toStdString();
            EXPECT_EQ(r.messageKey, row.messageKey) << describe(row.format, text).toStdString();
        }
        for (const QString& text : row.refused) {
            const CharacterClass::Result r = cls.check(text);
            EXPECT_FALSE(r.passed) << describe(row.format, text).toStdString();
            EXPECT_EQ(r.messageKey, row.messageKey) << describe(row.format, text).toStdString();
        }
    }
}

TEST(CharacterClass, NoClassTakesAnEmojiOrALetterOutsideItsRanges) {
    for (int format : {1, 2, 3, 4, 5, 6, 8, 11}) {
        // "a😀" shows that one bad character spoils a text whose other character may be allowed.
        // The emoji is two units, U+D83D and U+DE00, and both fall in the gap between U+9FBF and
        // U+FF00 that code 5 leaves open, as does 한.
        for (const QString& text :
             {QStringLiteral("😀"), QStringLiteral("a😀"), QStringLiteral("é"), QStringLiteral("한")})
            EXPECT_FALSE(CharacterClass::forFormat(format).check(text).passed)
                << describe(format, text).toStdString();
    }
    // Runs through the 15 combinations of the four set bits. 0x80 with none of them is left out
    // because it takes every text.
    for (int format = 0x81; format <= 0x8F; ++format) {
        for (const QString& text : {QStringLiteral("😀"), QStringLiteral("a😀"), QStringLiteral("é")})
            EXPECT_FALSE(CharacterClass::forFormat(format).check(text).passed)
                << describe(format, text).toStdString();
    }
}

TEST(CharacterClass, EmptyTextPassesTheClassesWithoutTouchingTheMessage) {
    for (int format : {1, 2, 3, 4, 5, 6, 8, 11, 0x81, 0x84, 0x8E, 0x90}) {
        const CharacterClass::Result r = CharacterClass::forFormat(format).check(QString());
        EXPECT_TRUE(r.passed) << format;
        // A non-empty text that passes leaves a key, an empty one does not, so the key alone
        // cannot tell which class was asked.
        EXPECT_TRUE(r.messageKey.isEmpty()) << format;
    }
}

TEST(CharacterClass, CameraInputsTakeEveryTextAndOnlyTheBitFormLeavesItsMessage) {
    for (const QString& text : {QString(), QStringLiteral("any 漢字 😀\n")}) {
        const CharacterClass::Result code7 = CharacterClass::forFormat(7).check(text);
        EXPECT_TRUE(code7.passed);
        EXPECT_TRUE(code7.messageKey.isEmpty());
        // 0x80 leaves its key even for the empty text, unlike the other bit formats tested above.
        // The key is compared exactly as spelled here.
        const CharacterClass::Result camera = CharacterClass::forFormat(0x80).check(text);
        EXPECT_TRUE(camera.passed);
        EXPECT_EQ(camera.messageKey, "input_camrea");
    }
}

TEST(CharacterClass, CodesWithoutAClassRefuseEveryTextTheEmptyTextToo) {
    // 127 is the last number below the bit form, which starts at 128 (0x80). Without a class there
    // is no key either, so a caller gets a refusal with no message to show.
    for (int format : {0, 9, 10, 12, 100, 127}) {
        for (const QString& text : {QString(), QStringLiteral("1"), QStringLiteral("a")}) {
            const CharacterClass::Result r = CharacterClass::forFormat(format).check(text);
            EXPECT_FALSE(r.passed) << describe(format, text).toStdString();
            EXPECT_TRUE(r.messageKey.isEmpty()) << describe(format, text).toStdString();
        }
    }
}

TEST(CharacterClass, SetBordersAreInclusive) {
    struct Border {
        int format;
        char16_t unit;
        bool member;
    };
    // The values come in neighbours on either side of an edge. Code 5 covers U+0800 to U+9FBF and
    // U+FF00 to U+FFEF; code 2 ends at U+007E but adds the yen sign U+00A5; code 4 leaves out just
    // 0 to 9 between "/" and ":"; 0x8E takes "!" but not the space right before it.
    const Border borders[] = {
        {5, u'\u07FF', false}, {5, u'\u0800', true},  {5, u'\u9FBF', true}, {5, u'\u9FC0', false},
        {5, u'\uFEFF', false}, {5, u'\uFF00', true},  {5, u'\uFFEF', true}, {5, u'\uFFF0', false},
        {2, u'\u007E', true},  {2, u'\u007F', false}, {2, u'\u00A5', true}, {2, u'\u00A4', false},
        {4, u'/', true},       {4, u'0', false},      {4, u'9', false},     {4, u':', true},
        {1, u',', false},      {11, u',', true},      {0x8E, u'!', true},   {0x8E, u' ', false},
    };
    for (const Border& b : borders) {
        const QString text(QChar(b.unit));
        // The unit is cast to int so that the message shows its hex code, which helps with
        // characters that do not print.
        EXPECT_EQ(CharacterClass::forFormat(b.format).check(text).passed, b.member)
            << describe(b.format, text).toStdString() << " U+" << std::hex << int(b.unit);
    }
}

} // namespace
