/*
 * Finds the editing hooks by asking controllerInCharge for this interface.
 */
#include "controls/InputEditHooks.h"

#include "core/Globe.h"

InputEditHooks* InputEditHooks::inCharge() {
    return controllerInCharge<InputEditHooks>();
}
