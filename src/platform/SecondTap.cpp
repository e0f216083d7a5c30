#include "platform/SecondTap.h"

void SecondTap::tapActs(const QInputDevice* finger, quint64 liftedAt) {
    finger_ = finger;
    liftedAt_ = liftedAt;
    changed_ = false;
}

bool SecondTap::isSecondTap(const QInputDevice* finger, quint64 pressedAt, int doubleClickIntervalMs) const {
    // Another finger, or a time of another clock, tells nothing of a double tap.
    if (!finger_ || !changed_ || finger != finger_ || pressedAt < liftedAt_)
        return false;
    return pressedAt - liftedAt_ < quint64(qMax(doubleClickIntervalMs, 0));
}
