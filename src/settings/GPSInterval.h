#pragma once

#include <QString>

// What an interval field of the GPS settings holds when the screen is left: nothing, a number of
// seconds (kept to 5..3600) or other text (which means the default of 60 s). `changed` compares
// the typed value, before it is kept in range, with the interval in use.
struct GPSInterval {
    enum Kind { empty, digits, other };
    static constexpr int minimum = 5;
    static constexpr int maximum = 3600;
    static constexpr int fallback = 60;

    Kind kind = empty;
    int seconds = 0;
    bool changed = false;
    // The field's text afterwards: "5" or "3600" when the number was out of range.
    QString text;

    static GPSInterval read(const QString& typed, int inUse);
};
