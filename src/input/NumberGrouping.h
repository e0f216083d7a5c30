#pragma once

#include <QString>

// Thousands separators for the inputs of class 11. The value is kept: existing "," are dropped
// first, the sign and a leading "0." stay, and only the integer part is grouped; a text with a "."
// gets two decimals. Grouping a grouped text again gives the same text. A text that is not a plain
// decimal number comes back unchanged.
class NumberGrouping {
public:
    NumberGrouping() = delete;

    static QString group(const QString& text);

private:
    static QString groupThousands(const QString& digits);
    // "int.frac" rounded half up to two decimals, the carry running into the integer part.
    static QString twoDecimals(const QString& integer, const QString& fraction);
};
