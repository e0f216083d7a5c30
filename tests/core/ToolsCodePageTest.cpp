/*
 * Checks how Tools turns text into the bytes of a numbered code page and back, finds a page's
 * number from its name, and escapes text for a URL. encodeText() and decodeText() are given the
 * page as an argument, while encodeURL() takes it from the shared Globe.
 */
#include "core/Globe.h"
#include "core/Tools.h"

#include <gtest/gtest.h>

namespace {

struct RoundTrip {
    int cp;
    const char* text;
    QByteArray bytes;
};

TEST(ToolsCodePage, TextsGoToTheirBytesAndBack) {
    const RoundTrip cases[] = {
        {932, "\\~", QByteArray("\x5c\x7e")}, // backslash and tilde, not yen and overline
        {932, "日本ｶﾅ①", QByteArray::fromHex("93fa967bb6c58740")},
        {936, "中文", QByteArray::fromHex("d6d0cec4")},
        {936, "€😀", QByteArray::fromHex("a2e39439fc36")}, // GB18030, not plain GBK
        {950, "中文", QByteArray::fromHex("a4a4a4e5")},
        {65001, "日本", QByteArray::fromHex("e697a5e69cac")},
        {28591, "é", QByteArray::fromHex("c3a9")}, // 28591 is sent as UTF-8 too
    };
    for (const RoundTrip& c : cases) {
        const QString text = QString::fromUtf8(c.text);
        EXPECT_EQ(Tools::encodeText(text, c.cp), c.bytes) << c.cp << c.text;
        EXPECT_EQ(Tools::decodeText(c.bytes, c.cp), text) << c.cp << c.text;
    }
}

TEST(ToolsCodePage, TextTheCodePageCannotHoldIsRefused) {
    // One character outside the page refuses the whole text: 950 holds the first two of "日本ä" but
    // not the last. Empty text is still a success.
    EXPECT_FALSE(Tools::encodeText(QStringLiteral("¥"), 932));
    EXPECT_FALSE(Tools::encodeText(QStringLiteral("한국"), 932));
    EXPECT_FALSE(Tools::encodeText(QStringLiteral("日本ä"), 950));
    EXPECT_TRUE(Tools::encodeText(QString(), 932));
}

TEST(ToolsCodePage, NamesGiveTheirNumbers) {
    // "ms932" has a number but "Shift_JIS" has none, just like the empty name.
    const std::pair<const char*, std::optional<QString>> cases[] = {
        {"UTF-8", u"65001"_qs}, {"iso-8859-1", u"28591"_qs}, {"gbk", u"936"_qs}, {"Big5", u"950"_qs},
        {"ms932", u"932"_qs},   {"Shift_JIS", std::nullopt}, {"", std::nullopt},
    };
    for (const auto& [name, number] : cases)
        EXPECT_EQ(Tools::getCommication_languageCP(QString::fromUtf8(name)), number) << name;
}

struct Escape {
    const char* cp;
    const char* text;
    // Empty when the page cannot hold the text, which differs from an empty result.
    std::optional<QString> escaped;
};

TEST(ToolsCodePage, EncodeUrlKeepsOnlyLettersDigitsAndThePoint) {
    const Escape cases[] = {
        {"65001", "aZ09.", u"aZ09."_qs},
        {"65001", "-_~", u"%2D%5F%7E"_qs},
        {"65001", "{}^|!*'();:@&=+$,/?%#[]",
         u"%7B%7D%5E%7C%21%2A%27%28%29%3B%3A%40%26%3D%2B%24%2C%2F%3F%25%23%5B%5D"_qs},
        {"65001", "a b\n\"<>\\`", u"a%20b%0A%22%3C%3E%5C%60"_qs},
        {"65001", "日本", u"%E6%97%A5%E6%9C%AC"_qs},
        {"932", "日本 ｶ", u"%93%FA%96%7B%20%B6"_qs},
        {"936", "中文", u"%D6%D0%CE%C4"_qs},
        {"", "", u""_qs},
        {"932", "¥", std::nullopt},
        {"950", "한국", std::nullopt},
    };
    for (const Escape& c : cases) {
        // Must be set before each call, as the page decides the bytes and each escape stands for
        // one byte: "日" takes three escapes under 65001 and two under 932.
        Globe::getInstall()->cp = QString::fromLatin1(c.cp);
        EXPECT_EQ(Tools::encodeURL(QString::fromUtf8(c.text)), c.escaped) << c.cp << c.text;
    }
}

TEST(ToolsCodePage, EncodingStringLosesWhatTheEncodingCannotHold) {
    // Unlike encodeText(), this gives back a changed string instead of refusing.
    EXPECT_EQ(Tools::getEncodingString(u"日本"_qs, "windows-31j"), u"日本"_qs);
    EXPECT_NE(Tools::getEncodingString(u"한"_qs, "windows-31j"), u"한"_qs);
}

} // namespace
