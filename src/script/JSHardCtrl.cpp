#include "script/JSHardCtrl.h"

#include "script/JSExecute.h"
#include "script/ScriptDeviceSeams.h"

int JSHardCtrl::rfidWriteUII(const QJSValue& tagId, const QJSValue& destinationId) {
    return ScriptDeviceSeams::writeTagId(JSExecute::textOf(tagId), JSExecute::textOf(destinationId));
}
