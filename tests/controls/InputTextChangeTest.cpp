#include "controls/TextChange.h"

#include <gtest/gtest.h>

// The change filter must hand the input side the exact range an edit replaced, also inside runs of
// equal characters, where only the cursor tells where the edit happened.

namespace {

struct ChangeRow {
    const char* before;
    const char* after;
    int cursorAfter;
    int start;
    int length;
    const char* replacement;
};

TEST(InputTextChange, RangeAndReplacementOfOneEdit) {
    const ChangeRow rows[] = {
        {"", "a", 1, 0, 0, "a"},           {"aa", "aaa", 3, 2, 0, "a"},  {"aa", "aaa", 1, 0, 0, "a"},
        {"abc", "ac", 1, 1, 1, ""},        {"aaa", "aa", 1, 1, 1, ""},   {"abcd", "axd", 2, 1, 2, "x"},
        {"12", "1234", 4, 2, 0, "34"},     {"abc", "", 0, 0, 3, ""},     {"abc", "xyz", 3, 0, 3, "xyz"},
        {"abab", "ababab", 4, 2, 0, "ab"}, {"ab", "aXb", 99, 1, 0, "X"},
    };
    for (const ChangeRow& row : rows) {
        const auto change = TextChange::between(row.before, row.after, row.cursorAfter);
        ASSERT_TRUE(change.has_value()) << row.before << " -> " << row.after;
        EXPECT_EQ(change->start, row.start) << row.before << " -> " << row.after;
        EXPECT_EQ(change->length, row.length) << row.before << " -> " << row.after;
        EXPECT_EQ(change->replacement, QString::fromUtf8(row.replacement))
            << row.before << " -> " << row.after;
    }
}

TEST(InputTextChange, EqualTextsAreNoChange) {
    EXPECT_FALSE(TextChange::between(QStringLiteral("abc"), QStringLiteral("abc"), 1).has_value());
}

} // namespace
