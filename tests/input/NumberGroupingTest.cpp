/*
 * Pins down NumberGrouping::group as a text-to-text function over three kinds of input. Plain
 * numbers are trimmed, stripped of leading zeros, rounded to two decimals if they have a point,
 * and grouped. Grouped texts map to themselves, and texts that do not read as one number come back
 * untouched.
 */
#include "input/NumberGrouping.h"

#include <gtest/gtest.h>

// Thousands separators put into the inputs of class 11 when their editing ends.

namespace {

struct GroupingRow {
    const char* text;
    const char* grouped;
};

// Rounding comes before grouping, so a carry can add a separator: 999.995 becomes 1000.00, then
// 1,000.00. The 22-digit row exceeds 64-bit integers, and 1.005 held as a double would round to
// 1.00.
TEST(NumberGrouping, GroupsTheIntegerPartAndKeepsTheValue) {
    const GroupingRow rows[] = {
        {"65535", "65,535"},    {"5678", "5,678"},
        {"999", "999"},         {"1000", "1,000"},
        {"00567", "567"},       {"1234567890123456789012", "1,234,567,890,123,456,789,012"},
        {"5678.5", "5,678.50"}, {"123456789.5", "123,456,789.50"},
        {"0.5", "0.50"},        {".5", "0.50"},
        {"5.", "5.00"},         {"0", "0"},
        {"-12", "-12"},         {"-1234.5", "-1,234.50"},
        {"1.005", "1.01"},      {"999.995", "1,000.00"},
        {"12.344", "12.34"},    {" 1234 ", "1,234"},
    };
    for (const GroupingRow& row : rows)
        EXPECT_EQ(NumberGrouping::group(row.text), row.grouped) << row.text;
}

TEST(NumberGrouping, AGroupedTextComesBackTheSame) {
    for (const char* text : {"65,535", "5,678.50", "1,234,567", "-1,234.50", "0.50", "12"}) {
        EXPECT_EQ(NumberGrouping::group(text), text);
        EXPECT_EQ(NumberGrouping::group(NumberGrouping::group(text)), text);
    }
}

TEST(NumberGrouping, TextsThatAreNoPlainNumberStayAsTheyAre) {
    for (const char* text : {"", "-", ".", "1-2", "1 2", "1.2.3", "--5", "abc"})
        EXPECT_EQ(NumberGrouping::group(text), text) << text;
}

} // namespace
