/*
 * Follows whether a tap's own handling brought a page. Each taken tap needs its tapHandled, which
 * starts the interval; a page arriving after that returns to Idle, so the next tap is taken.
 */
#include "pagerunner/DoubleTapGuard.h"

bool DoubleTapGuard::takesTap(int doubleClickIntervalMs) {
    if (phase_ == Phase::PageFromTap && !secondTapWindow_.hasExpired())
        return false;
    phase_ = Phase::Tapping;
    intervalMs_ = doubleClickIntervalMs;
    return true;
}

void DoubleTapGuard::tapHandled() {
    phase_ = phase_ == Phase::TapBringingPage ? Phase::PageFromTap : Phase::Idle;
    if (phase_ == Phase::PageFromTap)
        secondTapWindow_.setRemainingTime(intervalMs_);
}

void DoubleTapGuard::pageArrived() {
    const bool duringTap = phase_ == Phase::Tapping || phase_ == Phase::TapBringingPage;
    phase_ = duringTap ? Phase::TapBringingPage : Phase::Idle;
}
