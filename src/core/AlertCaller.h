#pragma once

// Who opened the common error dialog; only the server link and the batch sending screen give the
// "Batch" button something to do.
enum class AlertCaller : int { none, serverLink, batchSendScreen };
