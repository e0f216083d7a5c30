/*
 * Cross-casts Globe's view controller to the link, with null for none or for another kind.
 */
#include "pagerunner/PageRunnerLink.h"

#include "core/Globe.h"

const PageRunnerLink* PageRunnerLink::inCharge() {
    const QPointer<QObject> controller = Globe::getInstall()->viewController.get();
    return dynamic_cast<const PageRunnerLink*>(controller.data());
}
