#pragma once

// What the batch sending screen shows of the records going out: the number of the record sent,
// the failure of a record whose answer carried a message, and the end once the answers have emptied
// the batch file.
class BatchSendScreen {
public:
    virtual ~BatchSendScreen() = default;
    virtual void updateSendDataViewController(int recordNumber) = 0;
    virtual void alertViewInBatchController() = 0;
    virtual void lastRecordAnswered() = 0;
};
