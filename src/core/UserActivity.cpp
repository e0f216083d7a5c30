/*
 * Stamps both idle clocks in Globe with one shared reading, in milliseconds since the epoch.
 */
#include "core/UserActivity.h"

#include "core/Globe.h"

#include <QDateTime>

void UserActivity::note() {
    const double now = double(QDateTime::currentMSecsSinceEpoch());
    Globe* globe = Globe::getInstall();
    globe->autoPowerOffStartTime = now;
    globe->screenOffTimeStartTime = now;
}
