#include "devices/GPSSendRule.h"

namespace GPSSendRule {

GPSSendChoice choose(const GPSSendConditions& c) {
    if (!c.terminalHasSI)
        return GPSSendChoice::Store;
    if (!c.fileEmpty) {
        const bool idle = c.online && !c.messageShown && !c.cacheDialogShown && !c.requestInFlight;
        return idle ? GPSSendChoice::StoreAndSendStored : GPSSendChoice::Store;
    }
    if (!c.online || c.batchRecordsWaiting || c.messageShown || c.requestInFlight)
        return GPSSendChoice::Store;
    return GPSSendChoice::SendNow;
}

} // namespace GPSSendRule
