/*
 * Checks the text helpers of Tools: colours, predicates, date formats and localised texts. The
 * tests feed in literals and compare the results, with no state passed between them. Many inputs
 * almost pass, because a colour, a number or a pattern match has to be refused as a whole and not
 * accepted in part.
 */
#include "core/Tools.h"

#include <QRegularExpression>

#include <gtest/gtest.h>

namespace {

TEST(ToolsText, ColourTextsGiveTheirColourOrNothing) {
    // Outer blanks go first, then a 0X, then a #, and exactly six hex digits must remain. So
    // 0X#FF0000 passes, while #0X00FF00 leaves eight characters and fails. The sign in +FFFFF
    // would get past a plain number parser.
    const std::pair<const char*, std::optional<QColor>> cases[] = {
        {"#00FF00", QColor(0, 255, 0)},
        {"00ff00", QColor(0, 255, 0)},
        {"0X00FF00", QColor(0, 255, 0)},
        {" #00FF00\n", QColor(0, 255, 0)},
        {"0X#FF0000", QColor(255, 0, 0)},
        {"#12aBeF", QColor(0x12, 0xAB, 0xEF)},
        {"#0F0", std::nullopt},
        {"#FF00", std::nullopt},
        {"#00FF00AA", std::nullopt},
        {"#GG0000", std::nullopt},
        {"+FFFFF", std::nullopt},
        {"#00 F00", std::nullopt},
        {"", std::nullopt},
        {"#0X00FF00", std::nullopt},
    };
    for (const auto& [text, colour] : cases)
        EXPECT_EQ(Tools::colorWithHexString(QString::fromUtf8(text)), colour) << text;
}

TEST(ToolsText, ColourNamesKeepTheirTableValues) {
    // Lookup ignores case and uses the table's own spellings: DarkVoilet is found, while
    // DarkViolet is not and comes back unchanged. Aqua also differs from the CSS colour.
    const std::pair<const char*, const char*> cases[] = {
        {"lightpink", "#FFB6C1"}, {"LIGHTPINK", "#FFB6C1"},     {"DarkVoilet", "#9400D3"},
        {"Aqua", "#D4F2E7"},      {"Auqamarin", "#7FFFAA"},     {"black", "#000000"},
        {"Fuchsia", "#FF00FF"},   {"DarkViolet", "DarkViolet"}, {"", ""},
    };
    for (const auto& [name, colour] : cases)
        EXPECT_EQ(Tools::EnglishToHexadecimalColor(QString::fromUtf8(name)), QString::fromUtf8(colour))
            << name;
}

TEST(ToolsText, PredicatesOnTexts) {
    // Only the digits 0 to 9 and points count, in any order; full-width digits do not.
    EXPECT_TRUE(Tools::isNumber(u"1.2.3"_qs));
    EXPECT_TRUE(Tools::isNumber(u"."_qs));
    EXPECT_TRUE(Tools::isNumber(u"007"_qs));
    EXPECT_FALSE(Tools::isNumber(u"-1"_qs));
    EXPECT_FALSE(Tools::isNumber(u""_qs));
    EXPECT_FALSE(Tools::isNumber(u"１２"_qs));

    EXPECT_TRUE(Tools::isBlankString(QString()));
    EXPECT_TRUE(Tools::isBlankString(u" \t\r\n"_qs));
    EXPECT_FALSE(Tools::isBlankString(u" a "_qs));

    // The pattern must cover the whole text. Anchors put around a|b without a group would accept
    // ab, as ^a|b$ does.
    EXPECT_TRUE(Tools::matchRex(u"[0-9]{3}"_qs, u"123"_qs));
    EXPECT_FALSE(Tools::matchRex(u"[0-9]{3}"_qs, u"1234"_qs));
    EXPECT_FALSE(Tools::matchRex(u"a|b"_qs, u"ab"_qs));
    EXPECT_FALSE(Tools::matchRex(u"([a"_qs, u"a"_qs));
}

TEST(ToolsText, DateTextsFollowTheFormat) {
    EXPECT_TRUE(
        QRegularExpression(u"^\\d{14}$"_qs).match(Tools::getFormatDateStr(u"yyyyMMddHHmmss"_qs)).hasMatch());
    // SSS gives milliseconds here, which Qt's own formats write as zzz; inside quotes it stays
    // literal.
    const QString withMilliseconds = Tools::getFormatDateStr(u"yyyy-MM-dd HH:mm:ss:SSS"_qs);
    EXPECT_TRUE(QRegularExpression(u"^\\d{4}-\\d\\d-\\d\\d \\d\\d:\\d\\d:\\d\\d:\\d{3}$"_qs)
                    .match(withMilliseconds)
                    .hasMatch())
        << withMilliseconds.toStdString();
    EXPECT_EQ(Tools::getFormatDateStr(u"'SSS'"_qs), u"SSS"_qs);
}

TEST(ToolsText, LocalisedTextsFallBackToTheKey) {
    EXPECT_FALSE(Tools::getLocalizedString(u"cant_message"_qs).isEmpty());
    EXPECT_NE(Tools::getLocalizedString(u"cant_message"_qs), u"cant_message"_qs);
    EXPECT_EQ(Tools::getLocalizedString(u"no_such_key"_qs), u"no_such_key"_qs);
}

} // namespace
