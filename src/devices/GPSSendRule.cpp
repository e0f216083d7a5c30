#include "devices/GPSSendRule.h"

namespace GPSSendRule {

// The stored batch records go out first, one after another: no report goes between two of them.
GPSSendChoice choose(const GPSSendConditions& c) {
    if (!c.terminalHasSI || c.batchRecordsWaiting)
        return GPSSendChoice::Store;
    if (!c.fileEmpty) {
        const bool idle = c.online && !c.messageShown && !c.cacheDialogShown && !c.requestInFlight;
        return idle ? GPSSendChoice::StoreAndSendStored : GPSSendChoice::Store;
    }
    if (!c.online || c.messageShown || c.requestInFlight)
        return GPSSendChoice::Store;
    return GPSSendChoice::SendNow;
}

} // namespace GPSSendRule
