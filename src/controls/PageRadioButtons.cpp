/*
 * Finds the radio button selection interface on the controller in charge.
 */
#include "controls/PageRadioButtons.h"

#include "core/Globe.h"

PageRadioButtons* PageRadioButtons::inCharge() {
    return controllerInCharge<PageRadioButtons>();
}
