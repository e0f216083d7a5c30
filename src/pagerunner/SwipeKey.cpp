/*
 * Matches the key's first part to the swipe direction: "ljump:1" gives "1" for a left swipe and
 * nothing for a right one.
 */
#include "pagerunner/SwipeKey.h"

#include <QStringList>

std::optional<QString> SwipeKey::transitionFor(const QString& keyVal, bool toLeft) {
    if (!keyVal.contains(QLatin1Char(':')))
        return std::nullopt;
    const QStringList parts = keyVal.split(QLatin1Char(':'));
    if (parts.first().toUpper() != (toLeft ? QLatin1String("LJUMP") : QLatin1String("RJUMP")))
        return std::nullopt;
    return parts.last();
}
