/*
 * Matches a text against a fixed-width date pattern in one pass from left to right, then checks
 * the numbers against the calendar. isValid gets the pattern from forCode, lets readFields split
 * the text into year, month and day, and takes the upper bound of the day from daysInMonth. No
 * state is kept between calls.
 */
#include "controls/DatePattern.h"

#include <optional>

namespace {

// Stands in when the pattern has no year, so "0229" passes under "MMdd", and is the base added to
// two-digit years.
constexpr int LeapYear = 2000;

struct DateFields {
    int year = LeapYear;
    int month = 0;
    int day = 0;
};

std::optional<int> readNumber(const QString& text, qsizetype at, qsizetype width) {
    // Checked before the loop, so text[i] stays inside the text when it is too short.
    if (at + width > text.size())
        return std::nullopt;
    int value = 0;
    for (qsizetype i = at; i < at + width; ++i) {
        const char16_t c = text[i].unicode();
        if (c < u'0' || c > u'9')
            return std::nullopt;
        value = value * 10 + (c - u'0');
    }
    return value;
}

// Walks the pattern: runs of y, M or d are fixed-width numbers, every other character stands for
// itself.
std::optional<DateFields> readFields(const QString& text, const QString& pattern) {
    DateFields fields;
    qsizetype at = 0;
    for (qsizetype p = 0; p < pattern.size();) {
        const QChar field = pattern[p];
        qsizetype width = 1;
        while (p + width < pattern.size() && pattern[p + width] == field)
            ++width;
        if (field != u'y' && field != u'M' && field != u'd') {
            if (at >= text.size() || text[at] != field)
                return std::nullopt;
            ++at;
            ++p;
            continue;
        }
        const std::optional<int> value = readNumber(text, at, width);
        if (!value)
            return std::nullopt;
        // A run of exactly two is an offset: "24" under "yy" gives 2024. A "yyyy" run is taken as
        // it is, so "0000" gives year 0, which isValid turns down.
        if (field == u'y')
            fields.year = width == 2 ? LeapYear + *value : *value;
        else if (field == u'M')
            fields.month = *value;
        else
            fields.day = *value;
        at += width;
        p += width;
    }
    // Text left over after the pattern has ended is an error: "2024-01-011" stops here.
    if (at != text.size())
        return std::nullopt;
    return fields;
}

} // namespace

QString DatePattern::forCode(int code) {
    switch (code) {
    case 2:
        return QStringLiteral("yyyy-MM-dd");
    case 3:
        return QStringLiteral("yyyy/MM/dd");
    case 4:
        return QStringLiteral("yyMMdd");
    case 5:
        return QStringLiteral("yy-MM-dd");
    case 6:
        return QStringLiteral("yy/MM/dd");
    case 7:
        return QStringLiteral("MMdd");
    case 8:
        return QStringLiteral("MM/dd");
    default:
        return QStringLiteral("yyyyMMdd");
    }
}

bool DatePattern::isValid(const QString& text, int code) {
    const std::optional<DateFields> date = readFields(text, forCode(code));
    // The month range has to be tested before daysInMonth is called, since that indexes its table
    // with month - 1.
    return date && date->year >= 1 && date->month >= 1 && date->month <= 12 && date->day >= 1 &&
           date->day <= daysInMonth(date->year, date->month);
}

int DatePattern::daysInMonth(int year, int month) {
    static constexpr int days[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    const bool leap = (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
    return month == 2 && leap ? 29 : days[month - 1];
}
