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
    bool batchRecordsWaiting = false;
};

namespace GPSSendRule {
// Older records go first, and nothing is sent past a busy link, a message or waiting batch records.
GPSSendChoice choose(const GPSSendConditions& conditions);
} // namespace GPSSendRule
