/*
 * Admits a reader barcode only while neither a page request nor a scheduled editing end is
 * outstanding.
 */
#include "input/ReaderBarcodeGuard.h"

#include <utility>

ReaderBarcodeGuard::Outcome ReaderBarcodeGuard::admit(const Flags& flags) const {
    if (!flags.pageRequestInFlight && !editingEnd_.pending())
        return Outcome::Accept;
    return refuse(flags);
}

ReaderBarcodeGuard::Outcome ReaderBarcodeGuard::refuse(const Flags& flags) {
    // A refusal during a playing notice stays silent, so repeated scans do not queue further
    // notices.
    return flags.cantScanNoticePlaying ? Outcome::Drop : Outcome::CantScanNotice;
}

void ReaderBarcodeGuard::endEditingAfter(std::chrono::milliseconds delay, std::function<void()> end) {
    editingEnd_.start(delay, std::move(end));
}

void ReaderBarcodeGuard::dropEditingEnd() {
    editingEnd_.drop();
}
