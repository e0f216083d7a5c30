#include "devices/TagFinderScreens.h"

#include "controls/BaseNavigationController.h"
#include "core/Logging.h"
#include "devices/LocateTagViewController.h"

namespace TagFinderScreens {

void pushExpSmpViewController(QWidget* /*pageController*/, const QString& epc) {
    qCInfo(lcDevices) << "the TEC tag finder screen is not built yet; tag" << epc;
}

void pushLocateTagViewController(QWidget* pageController, const QString& epc) {
    qCInfo(lcDevices) << "opening the SP1 tag-locating screen for the tag" << epc;
    BaseNavigationController* navigation = nullptr;
    for (QWidget* at = pageController; at && !navigation; at = at->parentWidget())
        navigation = qobject_cast<BaseNavigationController*>(at);
    if (!navigation) {
        qCWarning(lcDevices) << "no navigation stack to show the sled's tag-locating screen on";
        return;
    }
    auto* screen = new LocateTagViewController();
    screen->setOCEPCDataString(epc);
    navigation->pushViewController(screen, true);
}

} // namespace TagFinderScreens
