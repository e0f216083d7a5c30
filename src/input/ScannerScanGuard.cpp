/*
 * Weighs a scan against a running request first, then a playing hint, then the time since the last
 * accepted scan; the first guard that objects settles the outcome.
 */
#include "input/ScannerScanGuard.h"

#include <QElapsedTimer>

ScannerScanGuard::ScannerScanGuard(Clock clock) : clock_(std::move(clock)) {}

ScannerScanGuard::Outcome ScannerScanGuard::admit(const Flags& flags) {
    if (flags.requestInFlight)
        return flags.cantScanNoticePlaying ? Outcome::Drop : Outcome::CantScanNotice;
    if (flags.hintPlaying)
        return Outcome::Drop;
    const qint64 now = clock_();
    // After a scan accepted at 1000, one at 1099 is refused and one at 1100 passes; the very first
    // scan has nothing to compare with.
    if (previousScanTime_ && now - *previousScanTime_ < minimumSpacingMs)
        return Outcome::CantScanNotice;
    previousScanTime_ = now;
    return Outcome::Accept;
}

qint64 ScannerScanGuard::monotonicMs() {
    static const QElapsedTimer started = [] {
        QElapsedTimer timer;
        timer.start();
        return timer;
    }();
    return started.elapsed();
}
