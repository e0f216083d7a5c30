#pragma once

#include <QString>

// The dialogs that follow each stored record answered while the batch sending screen is closed and
// automatic sending is off: the record number of the count, with "OK" after the last record and
// "batch_send_next" while records remain.
class SendBatchDataInViewControllerAlertViewDelegate {
public:
    // Opens the dialogs the answer calls for; none for the first request or with the screen open.
    // Answers whether one opened.
    static bool showSubmitNumberDialogs(int requestID);
    // Closes a dialog still open once the batch file is empty: it tells of records that are gone.
    static void closeStaleDialogs();
    // The tapped button, by its title.
    void alertViewClickedButtonAtIndex(const QString& title) const;
    static void startGpsFileDataThreadInBackGroud();
};
