/*
 * Finds the page controller in charge, seen through this interface.
 */
#include "pagelink/PageRunnerLink.h"

#include "core/Globe.h"

const PageRunnerLink* PageRunnerLink::inCharge() {
    return controllerInCharge<const PageRunnerLink>();
}
