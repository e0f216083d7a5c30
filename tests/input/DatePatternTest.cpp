/*
 * Checks date formats by table: forCode() gives the pattern of a format code, and isValid()
 * decides whether a text is a real date in that pattern. One group of rows breaks the writing or
 * the calendar, the other turns on leap years.
 */
#include "controls/DatePattern.h"

#include <gtest/gtest.h>

// The date formats of date inputs by their format code: a date must be written exactly in the
// pattern (fixed-width digits) and must exist.

namespace {

struct DateRow {
    int code;
    const char* text;
    bool valid;
};

TEST(DatePattern, PatternsByCode) {
    // Codes 0 and 9 lie outside 1 to 8 and fall back to the pattern of code 1.
    const std::pair<int, const char*> patterns[] = {
        {2, "yyyy-MM-dd"}, {3, "yyyy/MM/dd"}, {4, "yyMMdd"},   {5, "yy-MM-dd"}, {6, "yy/MM/dd"},
        {7, "MMdd"},       {8, "MM/dd"},      {1, "yyyyMMdd"}, {0, "yyyyMMdd"}, {9, "yyyyMMdd"},
    };
    for (const auto& [code, pattern] : patterns)
        EXPECT_EQ(DatePattern::forCode(code), pattern) << code;
}

TEST(DatePattern, ATextIsValidWhenItIsAnExistingDateWrittenInThePattern) {
    // Width and calendar both count: "2024-2-5" is a real date but too short, while "20240231" has
    // the right width but names no day. Full-width digits are refused as well.
    const DateRow rows[] = {
        {2, "2024-02-05", true},   {2, "2024/02/05", false},
        {2, "2024-2-5", false},    {2, "20240205", false},
        {3, "2024/02/05", true},   {3, "2024/2/5", false},
        {3, "2024/02/05 ", false}, {3, "", false},
        {1, "20240205", true},     {1, "20240231", false},
        {1, "20241301", false},    {1, "20240100", false},
        {1, "20240431", false},    {1, "20241231", true},
        {1, "00000101", false},    {1, "２０２４０２０５", false},
        {4, "240205", true},       {4, "2402051", false},
        {5, "24-02-05", true},     {5, "2024-02-05", false},
        {6, "24/02/05", true},     {6, "24-02-05", false},
        {7, "0205", true},         {7, "1332", false},
        {8, "02/05", true},        {8, "2/5", false},
        {8, "12/31", true},        {8, "12/32", false},
    };
    for (const DateRow& row : rows)
        EXPECT_EQ(DatePattern::isValid(row.text, row.code), row.valid) << row.code << " " << row.text;
}

TEST(DatePattern, TwentyNinthOfFebruaryExistsOnlyInLeapYearsAndAlwaysWithoutAYear) {
    // 1900 and 2100 are no leap years, 2000 and 2400 are, being divisible by 400. "000229" is
    // valid, so a two-digit 00 cannot mean 1900. Patterns without a year must accept 29 February,
    // but still refuse the 30th.
    const DateRow rows[] = {
        {1, "20240229", true},  {1, "20230229", false}, {1, "20000229", true},   {1, "19000229", false},
        {1, "21000229", false}, {1, "24000229", true},  {2, "2028-02-29", true}, {3, "2026/02/29", false},
        {4, "240229", true},    {4, "250229", false},   {4, "000229", true},     {5, "28-02-29", true},
        {6, "27/02/29", false}, {7, "0229", true},      {8, "02/29", true},      {8, "02/30", false},
    };
    for (const DateRow& row : rows)
        EXPECT_EQ(DatePattern::isValid(row.text, row.code), row.valid) << row.code << " " << row.text;
}

} // namespace
