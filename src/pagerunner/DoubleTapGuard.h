#pragma once

#include <QDeadlineTimer>

// A gloved tap often lands twice. When the first tap of a button shows its page at once (a stored
// page), the second lands on that new page and would press whatever is under it. A tap within the
// double-click interval of a tap whose own handling brought a page, before any other page came,
// is that second tap and is not taken. The interval runs from the end of the first tap's handling:
// a slow handling holds the second tap back in the queue until the page it brought shows.
class DoubleTapGuard {
public:
    // False for the second tap of such a double tap; a taken tap starts its own interval.
    bool takesTap(int doubleClickIntervalMs);
    // The taken tap's handling is over.
    void tapHandled();
    // A page came to be shown.
    void pageArrived();

private:
    enum class Phase {
        Idle,
        Tapping,
        // A page came while the tap was handled.
        TapBringingPage,
        // The last tap brought the page that shows.
        PageFromTap,
    };

    Phase phase_ = Phase::Idle;
    int intervalMs_ = 0;
    QDeadlineTimer secondTapWindow_;
};
