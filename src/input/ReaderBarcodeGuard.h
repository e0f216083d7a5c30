#pragma once

#include "input/ScanEditingEnd.h"
#include "input/ScannerScanGuard.h"

#include <chrono>
#include <functional>

// The guard in front of the readers' barcode entries, with the editing end that a written barcode
// schedules. A barcode during the page's own request would be written into the page being left; one
// before the previous one's editing ended would overwrite it, as the editing end works on the input
// that has the focus when it runs. Both answer with the cannot-scan notice, as does a barcode that no
// input takes: the operator heard the reader, so the notice says the code went nowhere. A GPS report
// or a stored record going out leaves the page as it is: a barcode then is written as typed keys are.
class ReaderBarcodeGuard {
public:
    using Outcome = ScannerScanGuard::Outcome;

    // What the guard looks at in Globe.
    struct Flags {
        bool pageRequestInFlight = false;
        bool cantScanNoticePlaying = false;
    };

    Outcome admit(const Flags& flags) const;
    static Outcome refuse(const Flags& flags);
    // The editing end of the barcode just written runs after the delay, or before a key typed
    // meanwhile, unless dropped first.
    void endEditingAfter(std::chrono::milliseconds delay, std::function<void()> end);
    void dropEditingEnd();

private:
    ScanEditingEnd editingEnd_;
};
