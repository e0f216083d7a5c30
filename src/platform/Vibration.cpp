/*
 * Writes each request to the debug log and keeps no state.
 */
#include "platform/Vibration.h"

#include "core/Logging.h"

void Vibration::vibrate() {
    qCDebug(lcPlatform) << "vibration on";
}

void Vibration::stop() {
    qCDebug(lcPlatform) << "vibration off";
}
