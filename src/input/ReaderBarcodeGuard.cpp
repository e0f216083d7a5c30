#include "input/ReaderBarcodeGuard.h"

#include <utility>

ReaderBarcodeGuard::ReaderBarcodeGuard() {
    editingEnd_.setSingleShot(true);
    QObject::connect(&editingEnd_, &QTimer::timeout, [this] {
        if (const std::function<void()> end = std::exchange(end_, nullptr))
            end();
    });
}

ReaderBarcodeGuard::Outcome ReaderBarcodeGuard::admit(const Flags& flags) const {
    if (!flags.pageRequestInFlight && !editingEnd_.isActive())
        return Outcome::Accept;
    return refuse(flags);
}

ReaderBarcodeGuard::Outcome ReaderBarcodeGuard::refuse(const Flags& flags) {
    return flags.cantScanNoticePlaying ? Outcome::Drop : Outcome::CantScanNotice;
}

void ReaderBarcodeGuard::endEditingAfter(std::chrono::milliseconds delay, std::function<void()> end) {
    end_ = std::move(end);
    editingEnd_.start(delay);
}

void ReaderBarcodeGuard::dropEditingEnd() {
    editingEnd_.stop();
    end_ = nullptr;
}
