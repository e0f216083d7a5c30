/*
 * Finds the form controls' interface on the page controller in charge.
 */
#include "controls/PageControllerControls.h"

#include "core/Globe.h"

PageControllerControls* PageControllerControls::inCharge() {
    return controllerInCharge<PageControllerControls>();
}
