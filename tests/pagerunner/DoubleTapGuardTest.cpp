#include "pagerunner/DoubleTapGuard.h"

#include <QList>
#include <QThread>

#include <gtest/gtest.h>

namespace {

constexpr int longInterval = 60000;

// Each case: what happens before the last tap, and whether that tap is taken. A tap is taken, then
// handled; "page" is a page arriving while it is handled or, after it, from elsewhere.
TEST(DoubleTapGuard, OnlyASecondTapOnThePageTheFirstBroughtIsRefused) {
    enum Step { Tap, TapBringingPage, SlowTapBringingPage, PageFromElsewhere };
    const struct {
        const char* name;
        QList<Step> before;
        int intervalMs;
        bool taken;
    } cases[] = {
        {"first tap", {}, longInterval, true},
        {"after a tap that brought no page", {Tap}, longInterval, true},
        {"on the page the tap brought", {TapBringingPage}, longInterval, false},
        {"after the interval", {TapBringingPage}, 0, true},
        {"on a later page", {TapBringingPage, PageFromElsewhere}, longInterval, true},
        {"a third tap", {TapBringingPage, Tap}, longInterval, false},
        {"after a handling longer than the interval", {SlowTapBringingPage}, 50, false},
    };
    for (const auto& c : cases) {
        DoubleTapGuard guard;
        for (const Step step : c.before) {
            if (step == PageFromElsewhere) {
                guard.pageArrived();
                continue;
            }
            if (!guard.takesTap(c.intervalMs))
                continue;
            if (step != Tap)
                guard.pageArrived();
            if (step == SlowTapBringingPage)
                QThread::msleep(100);
            guard.tapHandled();
        }
        EXPECT_EQ(guard.takesTap(c.intervalMs), c.taken) << c.name;
    }
}

} // namespace
