/*
 * Runs one table of changes through TypingLimits::check: the first fields of a Case are the
 * arguments, and the verdict and cut text are compared with its last two. No widget or page is
 * needed, as the rule depends only on the arguments given.
 */
#include "input/TypingLimits.h"

#include <gtest/gtest.h>

#include <optional>
#include <ostream>

// The length rule of one change: what passes to the character check, what stands at once, and
// what is refused, with the text a refused paste or suggestion leaves behind.

namespace {

using Verdict = TypingLimits::Verdict;

struct Case {
    // Also becomes the test's name through the generator at the end of the table, so it must be
    // unique and hold only letters and digits.
    const char* name;
    QString current;
    // Counted in UTF-16 units, as QString counts; a negative value, whether -1 or -40201, means no
    // limit.
    qint32 limit;
    // How many units of the current text the change takes out; they are subtracted before the
    // limit is applied.
    int replaced;
    QString piece;
    // Decides between two rules for the same text: "xyz12" added to "abc" with limit 5 is cut when
    // pasted, but goes on to the character check when not.
    bool pasted;
    Verdict verdict;
    // Empty when nothing is to be written back, which includes a single typed character that is
    // refused.
    std::optional<QString> cutText;
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of Case;
// without it a failure would print the raw bytes.
void PrintTo(const Case& c, std::ostream* os) {
    *os << c.name;
}

class TypingLimitsTable : public ::testing::TestWithParam<Case> {};

TEST_P(TypingLimitsTable, DecidesTheChange) {
    const Case& c = GetParam();
    const TypingLimits::Outcome outcome =
        TypingLimits::check(c.current, c.limit, c.replaced, c.piece, c.pasted);
    EXPECT_EQ(outcome.verdict, c.verdict);
    EXPECT_EQ(outcome.cutText, c.cutText);
}

const QString abc = QStringLiteral("abc");
const QString abcdef = QStringLiteral("abcdef");

// Typing over a selection counts the result: 8 - 6 + 1 = 3 fits limit 3, while 5 - 1 + 1 = 5 does
// not. A paste gets the room left, 5 - 3 = 2 units, so "abc" becomes "abcxy"; a text already over
// the limit has no room and stays whole. A refused suggestion cuts the joined text instead, so
// "abcdefgh" with limit 7 loses its own last letter. In the surrogate case "a" leaves 2 units,
// just one emoji.
INSTANTIATE_TEST_SUITE_P(
    Changes, TypingLimitsTable,
    ::testing::Values(
        Case{"TypingBelowTheLimit", QStringLiteral("ab"), 3, 0, QStringLiteral("c"), false,
             Verdict::CheckCharacters, std::nullopt},
        Case{"TypingAtTheLimit", abc, 3, 0, QStringLiteral("d"), false, Verdict::RefuseLength, std::nullopt},
        Case{"DeletingAtTheLimit", abc, 3, 1, QString(), false, Verdict::Accept, std::nullopt},
        Case{"ReturnAtTheLimit", abc, 3, 0, QStringLiteral("\n"), false, Verdict::Accept, std::nullopt},
        Case{"TypingOverASelection", abc, 3, 1, QStringLiteral("x"), false, Verdict::CheckCharacters,
             std::nullopt},
        Case{"TypingOverASelectionPastTheLimit", QStringLiteral("abcde"), 3, 1, QStringLiteral("x"), false,
             Verdict::RefuseLength, std::nullopt},
        Case{"TypingOverATextPastTheLimitLeavingItWithin", QStringLiteral("abcdefgh"), 3, 6,
             QStringLiteral("x"), false, Verdict::CheckCharacters, std::nullopt},
        Case{"PasteThatFits", abc, 5, 0, QStringLiteral("xy"), true, Verdict::CheckCharacters, std::nullopt},
        Case{"PasteCutToTheRoomLeft", abc, 5, 0, QStringLiteral("xyz12"), true, Verdict::RefuseLength,
             QStringLiteral("abcxy")},
        Case{"PasteIntoATextOverTheLimit", abcdef, 5, 0, QStringLiteral("xy"), true, Verdict::RefuseLength,
             abcdef},
        Case{"SuggestionWhileWithinTheLimit", abc, 5, 0, QStringLiteral("xyz12"), false,
             Verdict::CheckCharacters, std::nullopt},
        Case{"SuggestionOfExactlyTheLimit", abcdef, 5, 0, QStringLiteral("hello"), false, Verdict::Accept,
             std::nullopt},
        Case{"SuggestionOverAFullText", QStringLiteral("abcdefgh"), 7, 0, QStringLiteral("xyz"), false,
             Verdict::RefuseLength, QStringLiteral("abcdefg")},
        Case{"SuggestionCutWithinItsOwnText", QStringLiteral("abcd"), 3, 0, QStringLiteral("xy"), false,
             Verdict::RefuseLength, QStringLiteral("abc")},
        Case{"NoLimitForTyping", abcdef, -1, 0, QStringLiteral("d"), false, Verdict::CheckCharacters,
             std::nullopt},
        Case{"NoLimitForAPaste", abcdef, -40201, 0, QStringLiteral("xyz12"), true, Verdict::CheckCharacters,
             std::nullopt},
        Case{"SurrogatePairsCountAsTwoUnits", QStringLiteral("a"), 3, 0,
             QString::fromUtf8("\xF0\x9F\x98\x80\xF0\x9F\x98\x80"), true, Verdict::RefuseLength,
             QString::fromUtf8("a\xF0\x9F\x98\x80")}),
    [](const ::testing::TestParamInfo<Case>& info) { return std::string(info.param.name); });

} // namespace
