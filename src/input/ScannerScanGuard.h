#pragma once

#include <QtGlobal>

#include <functional>
#include <optional>

// The three guards in front of the Bluetooth LE and cordless scanner entries, with the time of the
// last accepted scan (previousScanTime) of one page controller. Times come from a monotonic clock
// in milliseconds, so that setting the wall clock back refuses nothing.
class ScannerScanGuard {
public:
    enum class Outcome { Accept, Drop, CantScanNotice };

    // What the guards look at in Globe.
    struct Flags {
        bool requestInFlight = false;
        bool cantScanNoticePlaying = false;
        bool hintPlaying = false;
    };

    static constexpr qint64 minimumSpacingMs = 100;

    using Clock = std::function<qint64()>;
    explicit ScannerScanGuard(Clock clock = monotonicMs);

    // An accepted scan moves the window; a refused one does not.
    Outcome admit(const Flags& flags);

    static qint64 monotonicMs();

private:
    Clock clock_;
    std::optional<qint64> previousScanTime_;
};
