#include "controls/InputEditHooks.h"

#include "core/Globe.h"

InputEditHooks* InputEditHooks::inCharge() {
    const QPointer<QObject> controller = Globe::getInstall()->viewController.get();
    return dynamic_cast<InputEditHooks*>(controller.data());
}
