/*
 * Looks the notice's wording up in the localised strings at each call.
 */
#include "platform/CameraNotice.h"

#include "core/Tools.h"

QString CameraNotice::text() {
    return Tools::getLocalizedString(QStringLiteral("camera_unavailable"));
}
