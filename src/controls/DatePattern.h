#pragma once

#include <QString>

// The date formats of date inputs. A text is a valid date when reading it with the format's pattern
// and writing the date back with the same pattern gives the text again: fixed-width ASCII digits,
// the pattern's separators, a month 01 to 12 and a day that exists in that month. Two-digit years
// are 2000 to 2099 (any century between 1901 and 2099 has the same leap years); without a year,
// 29 February is a date.
class DatePattern {
public:
    DatePattern() = delete;

    // By code: 2 "yyyy-MM-dd", 3 "yyyy/MM/dd", 4 "yyMMdd", 5 "yy-MM-dd", 6 "yy/MM/dd", 7 "MMdd",
    // 8 "MM/dd", any other code "yyyyMMdd".
    static QString forCode(int code);
    static bool isValid(const QString& text, int code);

private:
    static int daysInMonth(int year, int month);
};
