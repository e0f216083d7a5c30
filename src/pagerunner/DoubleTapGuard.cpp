#include "pagerunner/DoubleTapGuard.h"

bool DoubleTapGuard::takesTap(int doubleClickIntervalMs) {
    if (phase_ == Phase::PageFromTap && !secondTapWindow_.hasExpired())
        return false;
    phase_ = Phase::Tapping;
    secondTapWindow_.setRemainingTime(doubleClickIntervalMs);
    return true;
}

void DoubleTapGuard::tapHandled() {
    phase_ = phase_ == Phase::TapBringingPage ? Phase::PageFromTap : Phase::Idle;
}

void DoubleTapGuard::pageArrived() {
    const bool duringTap = phase_ == Phase::Tapping || phase_ == Phase::TapBringingPage;
    phase_ = duringTap ? Phase::TapBringingPage : Phase::Idle;
}
