/*
 * Turns both script values into text, hands them to the shared RFID supervision and returns its
 * number unchanged.
 */
#include "script/JSHardCtrl.h"

#include "devices/SharedRfidSupervision.h"
#include "script/JSExecute.h"

int JSHardCtrl::rfidWriteUII(const QJSValue& tagId, const QJSValue& destinationId) {
    return SharedRfidSupervision::instance()->rfidWriteUII(JSExecute::textOf(tagId),
                                                           JSExecute::textOf(destinationId));
}
