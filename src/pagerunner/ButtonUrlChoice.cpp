/*
 * Splits a button URL into its online and offline requests; "A" or "A;B;C" makes no pair and stays
 * whole.
 */
#include "pagerunner/ButtonUrlChoice.h"

#include <QStringList>

ButtonUrlChoice ButtonUrlChoice::choose(const QString& buttonUrl, bool online) {
    const QStringList parts = buttonUrl.split(QLatin1Char(';'));
    if (parts.size() != 2)
        return {buttonUrl, {}, {}};
    if (online)
        return {parts[0], parts[1], {}};
    return {parts[1], {}, parts[0]};
}
