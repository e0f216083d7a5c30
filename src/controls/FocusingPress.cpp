/*
 * Carries one tap from focus to release in two flags: focusedIn arms keepsSelection_, and
 * holdsPress turns it into holding_.
 */
#include "controls/FocusingPress.h"

#include <QFocusEvent>
#include <QMouseEvent>

#include <utility>

void FocusingPress::focusedIn(const QFocusEvent* event, bool textSelected) {
    keepsSelection_ = event->reason() == Qt::MouseFocusReason && textSelected;
}

void FocusingPress::focusedOut() {
    keepsSelection_ = false;
    holding_ = false;
}

bool FocusingPress::holdsPress(const QMouseEvent* event) {
    // The exchange runs before the button test, so a right click uses the flag up too.
    holding_ = std::exchange(keepsSelection_, false) && event->button() == Qt::LeftButton;
    return holding_;
}
