/*
 * Runs InputValidator::check over tables of rules, values and expected refusals. Each Row is
 * turned into an InputEntity by entityOf, and expectRows compares the outcome, the message key and
 * the suffix. The maximum length is also tested on its own through maxLength, because it is put
 * together from three stored digits. The last test covers the finished message and the flag that
 * marks a length refusal.
 */
#include "input/InputValidator.h"

#include "core/Tools.h"
#include "pagelink/InputEntity.h"

#include <gtest/gtest.h>

// The value rules of an input, checked in this order: excluded text, maximum length, then the
// minimum and maximum (as numbers for format 1, position by position as texts otherwise). A
// refusal names its localisation key and the text appended to the localised message.

namespace {

// The rows fill this with designated initializers, which C++ accepts only in the order of
// declaration: moving a field here breaks rows that set several. The defaults form a rule set that
// refuses nothing, so a row names just what it tests.
struct Rules {
    const char* exclude = "";
    int len1 = 0, len2 = 0, len3 = 0; // 0, 0, 0: no length limit
    const char* min = "";
    const char* max = "";
    int format = 2;
};

struct Row {
    Rules rules;
    QString value;
    const char* key; // empty: the value passes
    const char* suffix = "";
};

InputEntity entityOf(const Rules& r) {
    InputEntity e;
    e.exclude = r.exclude;
    e.len1 = r.len1;
    e.len2 = r.len2;
    e.len3 = r.len3;
    e.min = r.min;
    e.max = r.max;
    e.format = r.format;
    return e;
}

void expectRows(const std::vector<Row>& rows) {
    for (const Row& row : rows) {
        const InputEntity e = entityOf(row.rules);
        const InputValidator::Result r = InputValidator::check(row.value, e);
        // The rows share one loop, so a failure would not show which row it came from without this
        // text.
        const std::string context = QStringLiteral("value \"%1\" min \"%2\" max \"%3\" format %4")
                                        .arg(row.value, e.min, e.max)
                                        .arg(e.format)
                                        .toStdString();
        // A row without a key must pass, and one with a key must fail with exactly that key and
        // suffix.
        EXPECT_EQ(r.passed, QString(row.key).isEmpty()) << context;
        EXPECT_EQ(r.messageKey, row.key) << context;
        EXPECT_EQ(r.suffix, row.suffix) << context;
    }
}

TEST(InputValidator, ExcludedTextIsACaseSensitiveSubstring) {
    expectRows({
        {{.exclude = "X"}, "aXb", "input_exclude", "X"},
        {{.exclude = "X"}, "axb", ""},
        {{.exclude = "--"}, "1-2-3", ""},
        {{.exclude = "--"}, "1--3", "input_exclude", "--"},
        {{.exclude = ""}, "anything", ""},
        {{.exclude = "X", .len1 = 1, .len2 = 1, .len3 = 1}, "X", "input_exclude", "X"},
    });
}

TEST(InputValidator, MaximumLengthIsThreeBase200DigitsEachStoredPlusOne) {
    const struct {
        int len1, len2, len3;
        qint32 limit;
    } lengths[] = {
        {1, 1, 1, InputValidator::noLimit},
        {11, 1, 1, 10},
        {1, 2, 1, 200},
        {1, 1, 2, 40000},
        {200, 200, 2, 79999},
        {255, 255, 255, 10211054},
        {0, 1, 1, InputValidator::noLimit},
        {0, 0, 0, InputValidator::noLimit},
    };
    for (const auto& l : lengths) {
        InputEntity e;
        e.len1 = l.len1;
        e.len2 = l.len2;
        e.len3 = l.len3;
        EXPECT_EQ(InputValidator::maxLength(e), l.limit) << l.len1 << "," << l.len2 << "," << l.len3;
    }
}

TEST(InputValidator, MaximumLengthCountsUtf16UnitsAndAZeroOrNegativeLimitIsNone) {
    const Rules zero{.len1 = 1, .len2 = 1, .len3 = 1};
    const Rules ten{.len1 = 11, .len2 = 1, .len3 = 1};
    // A limit of 2. The emoji alone takes two UTF-16 units and just fits; with the "a" it makes
    // three and is refused.
    const Rules two{.len1 = 3, .len2 = 1, .len3 = 1};
    const Rules twoHundred{.len1 = 1, .len2 = 2, .len3 = 1};
    const Rules none{.len1 = 0, .len2 = 1, .len3 = 1};
    expectRows({
        {zero, "", ""},
        {zero, QString(100000, u'a'), ""},
        {ten, "0123456789", ""},
        {ten, "01234567890", "input_length_more", "10"},
        {two, "漢字", ""},
        {two, "😀", ""},
        {two, "😀a", "input_length_more", "2"},
        {twoHundred, QString(200, u'a'), ""},
        {twoHundred, QString(201, u'a'), "input_length_more", "200"},
        {none, QString(100000, u'a'), ""},
    });
}

TEST(InputValidator, TextBoundsCompareLengthFirstThenEachPosition) {
    // A value of another length than the bound is settled by length alone, with the keys input_min
    // and input_max. At equal length each position is compared by itself, with the keys
    // input_error_min and input_error_max. So "21" fails the minimum "15", as 2 is not below 1 but
    // 1 is below 5, and "19" fails the maximum "50", as 9 is above 0.
    expectRows({
        {{.min = "15"}, "21", "input_error_min", "15"}, // its second unit is below "5"
        {{.min = "15"}, "16", ""},
        {{.min = "10"}, "5", "input_min", "10"},
        {{.min = "10"}, "105", ""}, // longer: passes the minimum
        {{.min = "10"}, "10", ""},
        {{.min = "AB"}, "AA", "input_error_min", "AB"},
        {{.min = "a"}, "", "input_min", "a"},
        {{.max = "99"}, "100", "input_max", "99"},
        {{.max = "99"}, "9a", "input_error_max", "99"},
        {{.max = "99"}, "5", ""}, // shorter: passes the maximum
        {{.max = "99"}, "99", ""},
        {{.max = "50"}, "19", "input_error_max", "50"},
        {{.max = "99"}, "", ""},
        {{.min = "15", .max = "99"}, "20", "input_error_min", "15"},
        {{.min = "0"}, "", ""}, // the empty value is judged as "0"
        {{.min = "0", .max = "5"}, "", ""},
        {{.len1 = 1, .len2 = 1, .len3 = 1, .min = "0"}, "", ""}, // the length sees the empty value
    });
}

TEST(InputValidator, NumberBoundsReadTheValueAsADecimalNumber) {
    // Both ends are inclusive. A value must be a number as a whole, apart from spaces around it,
    // while a bound is read leniently: " 5kg" counts as 5, "abc" as 0 and "1e3" as 1000. The
    // suffix still shows the bound as it was written.
    const Rules fiveToTen{.min = "5", .max = "10", .format = 1};
    expectRows({
        {fiveToTen, "7", ""},
        {fiveToTen, "5", ""},
        {fiveToTen, "10", ""},
        {fiveToTen, " 7 ", ""},
        {fiveToTen, "7.5", ""},
        {fiveToTen, "3", "input_min", "5"},
        {fiveToTen, "-3", "input_min", "5"},
        {fiveToTen, "12", "input_max", "10"},
        {fiveToTen, "10.5", "input_max", "10"},
        {fiveToTen, "abc", "input_num"},
        {fiveToTen, "", "input_null"},
        {{.format = 1}, "abc", ""}, // no minimum: the character class decides
        {{.max = "0", .format = 1}, "-3", ""},
        {{.min = "0", .format = 1}, "", ""},
        {{.min = " 5kg", .format = 1}, "4", "input_min", " 5kg"}, // bounds read their leading number
        {{.min = "abc", .format = 1}, "-1", "input_min", "abc"},
        {{.min = "abc", .format = 1}, "0", ""},
        {{.max = "1e3", .format = 1}, "999", ""},
        {{.max = "1e3", .format = 1}, "1001", "input_max", "1e3"},
    });
}

TEST(InputValidator, AValueOfDigitCharactersThatIsNoNumberFailsTheNumberBounds) {
    // The characters are ones a number may contain, but their arrangement is not a number, so the
    // refusal is input_num and carries no bound as its suffix.
    expectRows({
        {{.min = "5", .format = 1}, "1-2", "input_num"},
        {{.min = "5", .format = 1}, "1 2", "input_num"},
        {{.min = "5", .format = 1}, "-", "input_num"},
        {{.min = "5", .format = 1}, "   ", "input_num"},
        {{.max = "10", .format = 1}, "1.2.3", "input_num"},
        {{.format = 1}, "1-2", ""}, // without bounds there is nothing to fail
    });
}

TEST(InputValidator, TheMessageIsTheLocalisedTextWithTheSuffixAppended) {
    InputEntity e;
    e.exclude = "X";
    const InputValidator::Result r = InputValidator::check("aXb", e);
    EXPECT_EQ(r.message(), Tools::getLocalizedString("input_exclude") + "X");
    EXPECT_FALSE(r.lengthRule);

    e.exclude.clear();
    // Digits 2, 1, 1 make a limit of 1, so the two characters of "ab" are one too many.
    e.len1 = 2;
    e.len2 = e.len3 = 1;
    EXPECT_TRUE(InputValidator::check("ab", e).lengthRule);
}

} // namespace
