/*
 * Casts Globe's current view controller to this interface, giving null when none is set or it does
 * not implement it.
 */
#include "pagerunner/PageControllerControls.h"

#include "core/Globe.h"

PageControllerControls* PageControllerControls::inCharge() {
    const QPointer<QObject> controller = Globe::getInstall()->viewController.get();
    return dynamic_cast<PageControllerControls*>(controller.data());
}
