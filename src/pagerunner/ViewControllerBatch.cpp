// ViewController: the batch sending screen opened over the page at a start with stored records.
#include "pagerunner/ViewController.h"

#include "controls/BaseNavigationController.h"
#include "controls/ComboboxTableView.h"
#include "core/Globe.h"
#include "core/Logging.h"
#include "pagelink/BatchRstService.h"
#include "pagerunner/BatchSendDataViewController.h"

// Pushes the screen on the navigation controller that holds this view controller, then registers
// it with BatchRstService and raises isInBatchSendController. Without a navigation controller it
// returns before any of this, so neither the service nor the flag refers to a screen that was
// never pushed.
void ViewController::openBatchSendScreen() {
    BaseNavigationController* navigation = ComboboxTableView::navigationControllerOf(this);
    if (!navigation) {
        qCWarning(lcPageRunner)
            << "stored batch records wait, but no screen stack takes the batch sending screen";
        return;
    }
    auto* screen = new BatchSendDataViewController();
    screen->viewController = this;
    navigation->pushViewController(screen, true);
    BatchRstService::getInstall()->setBatchSendDataViewController(screen);
    Globe::getInstall()->isInBatchSendController = true;
}
