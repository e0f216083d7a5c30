/*
 * Puts the TEC tag finder on the page controller's screen stack.
 */
#include "devices/TagFinderScreens.h"

#include "controls/BaseNavigationController.h"
#include "controls/ComboboxTableView.h"
#include "core/Logging.h"
#include "devices/ExpSmpViewController.h"

namespace TagFinderScreens {

void pushExpSmpViewController(QWidget* pageController, const QString& epc) {
    qCInfo(lcDevices) << "TEC tag finder opens for tag" << epc;
    BaseNavigationController* navigation = ComboboxTableView::navigationControllerOf(pageController);
    // Tested before the finder is created, so nothing is left without an owner when there is no
    // stack.
    if (!navigation) {
        qCWarning(lcDevices) << "no screen stack to push the finder on";
        return;
    }
    auto* finder = new ExpSmpViewController();
    // The EPC is set before the push so that the finder knows its tag when it appears.
    finder->setEpcCode(epc);
    navigation->pushViewController(finder, true);
}

void pushLocateTagViewController(QWidget* /*pageController*/, const QString& epc) {
    qCInfo(lcDevices) << "the SP1 tag-locating screen is not built yet; tag" << epc;
}

} // namespace TagFinderScreens
