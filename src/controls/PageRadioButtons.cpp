#include "controls/PageRadioButtons.h"

#include "core/Globe.h"

PageRadioButtons* PageRadioButtons::inCharge() {
    const QPointer<QObject> controller = Globe::getInstall()->viewController.get();
    return dynamic_cast<PageRadioButtons*>(controller.data());
}
