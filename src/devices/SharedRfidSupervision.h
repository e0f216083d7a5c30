#pragma once

#include <QString>

class TecReaderSuite;

// Holds the one TEC reader suite of the process; every TEC user reaches the reader through it.
// The suite is shared without further locking.
class SharedRfidSupervision {
public:
    static SharedRfidSupervision* instance();
    TecReaderSuite* getRfidSuite() const { return suite_; }

    // The script's tag-ID write: the tag's ID is replaced by the destination ID from word 4, with no
    // time-out and the configured access password; the library's later answer is only logged. The
    // call's own result.
    int rfidWriteUII(const QString& tagId, const QString& destinationId) const;

private:
    SharedRfidSupervision();

    TecReaderSuite* suite_;
};
