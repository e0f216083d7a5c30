/*
 * Decides whether a press is the bounce of an earlier tap. tapActs records the finger, place, time
 * and shown controls; isSecondTap compares a later press with that record.
 */
#include "platform/SecondTap.h"

void SecondTap::tapActs(const QInputDevice* finger, quint64 liftedAt, const QPoint& at) {
    finger_ = finger;
    place_ = at;
    liftedAt_ = liftedAt;
    shown_ = ShownControls::now();
    handedIn_ = false;
    keySentAt_.reset();
}

void SecondTap::refused(const QInputDevice* finger, quint64 liftedAt) {
    // The time only moves forward, so an older lift cannot shorten the window.
    if (finger_ && finger == finger_ && liftedAt > liftedAt_)
        liftedAt_ = liftedAt;
}

bool SecondTap::isSecondTap(const QInputDevice* finger, quint64 pressedAt, const QPoint& at) const {
    if (withinKeyWindow(pressedAt))
        return true;
    if (!withinWindow(finger, pressedAt))
        return false;
    if (handedIn_)
        return true;
    return withinSlop(at) && shown_.at(at) != ShownControls::now().at(at);
}

// Another finger, or a time of another clock, tells nothing of a double tap.
bool SecondTap::withinWindow(const QInputDevice* finger, quint64 pressedAt) const {
    // An earlier press is turned away first, as the unsigned subtraction below would wrap round.
    if (!finger_ || finger != finger_ || pressedAt < liftedAt_)
        return false;
    return pressedAt - liftedAt_ < windowMilliseconds;
}

bool SecondTap::withinSlop(const QPoint& at) const {
    const QPoint off = at - place_;
    // Compares squares, edge included: 9 across and 12 down give 225 = 15 * 15, still inside.
    return QPoint::dotProduct(off, off) <= slopPoints * slopPoints;
}

bool SecondTap::withinKeyWindow(quint64 pressedAt) const {
    return keySentAt_ && pressedAt >= *keySentAt_ && pressedAt - *keySentAt_ < windowMilliseconds;
}
