#pragma once

class TecReaderSuite;

// Holds the one TEC reader suite of the process; every TEC user reaches the reader through it.
// The suite is shared without further locking.
class SharedRfidSupervision {
public:
    static SharedRfidSupervision* instance();
    TecReaderSuite* getRfidSuite() const { return suite_; }

private:
    SharedRfidSupervision();

    TecReaderSuite* suite_;
};
