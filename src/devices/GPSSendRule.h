#pragma once

// What the send tick does with the record it just made.
enum class GPSSendChoice {
    // Appended to gps.data for later.
    Store,
    // Appended behind the older records, and the stored-record sender started.
    StoreAndSendStored,
    // Sent to the server now.
    SendNow,
};

// What the send tick's choice depends on.
struct GPSSendConditions {
    bool fileEmpty = true;
    bool online = true;
    bool messageShown = false;
    bool cacheDialogShown = false;
    bool requestInFlight = false;
    // Stored batch records wait or go out: each stays in the batch file until its answer.
    bool batchRecordsWaiting = false;
    // Before the start has a terminal SI, a report would name no terminal the server knows.
    bool terminalHasSI = true;
};

namespace GPSSendRule {
// Older records go first, and nothing is sent past a busy link, a message, stored batch records or
// a missing terminal SI.
GPSSendChoice choose(const GPSSendConditions& conditions);
} // namespace GPSSendRule
