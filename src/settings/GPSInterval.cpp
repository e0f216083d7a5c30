/*
 * Sorts the typed text into empty, digits or other, and works out the seconds and whether they are
 * a change.
 */
#include "settings/GPSInterval.h"

#include "core/Tools.h"

#include <algorithm>

GPSInterval GPSInterval::read(const QString& typed, int inUse) {
    GPSInterval interval;
    interval.text = typed;
    if (typed.isEmpty())
        return interval;
    if (!Tools::matchRex(QStringLiteral("([0-9]+$)"), typed)) {
        interval.kind = other;
        interval.seconds = fallback;
        // "abc" with 30 in use gives 60 seconds and counts as changed.
        interval.changed = inUse != fallback;
        return interval;
    }
    // Read clamped to 32 bits, so a longer number counts as above the maximum.
    const int value = Tools::integerValue(typed);
    interval.kind = digits;
    // Compared before clamping: "2" with 5 in use becomes 5 seconds, yet counts as changed.
    interval.changed = value != inUse;
    interval.seconds = std::clamp(value, minimum, maximum);
    if (interval.seconds != value)
        interval.text = QString::number(interval.seconds);
    return interval;
}
