#include "platform/SecondTap.h"

#include <QInputDevice>
#include <QList>

#include <gtest/gtest.h>

namespace {

constexpr int interval = 400;

// Each case: what came before the press, and whether the press is the second tap of a double tap.
// Times are the events' own, in milliseconds; a tap that is no second one acts.
TEST(SecondTap, OnlyASecondTapOnWhatTheFirstBroughtActsOnNothing) {
    const QInputDevice mouseDevice;
    const QInputDevice fingerDevice;
    const QInputDevice* mouse = &mouseDevice;
    const QInputDevice* finger = &fingerDevice;
    struct Step {
        enum { Tap, Change } what;
        quint64 at = 0; // a tap's lift
    };
    const Step change{Step::Change};
    const struct {
        const char* name;
        QList<Step> before;
        const QInputDevice* by;
        quint64 pressedAt;
        bool second;
    } cases[] = {
        {"first tap", {}, mouse, 100, false},
        {"after a tap that changed nothing", {{Step::Tap, 0}}, mouse, 100, false},
        {"60 ms after a tap that changed what is shown", {{Step::Tap, 0}, change}, mouse, 60, true},
        {"150 ms after it", {{Step::Tap, 0}, change}, mouse, 150, true},
        {"after the interval", {{Step::Tap, 0}, change}, mouse, interval, false},
        {"600 ms after it", {{Step::Tap, 0}, change}, mouse, 600, false},
        {"by another finger", {{Step::Tap, 0}, change}, finger, 100, false},
        {"on a clock of its own, before the lift", {{Step::Tap, 1000}, change}, mouse, 900, false},
        {"a third tap", {{Step::Tap, 0}, change, {Step::Tap, 100}}, mouse, 300, true},
        {"after a tap on what the first brought",
         {{Step::Tap, 0}, change, {Step::Tap, 600}},
         mouse,
         700,
         false},
        {"on what a later tap brought", {{Step::Tap, 0}, change, {Step::Tap, 600}, change}, mouse, 700, true},
    };
    for (const auto& c : cases) {
        SecondTap taps;
        for (const Step& step : c.before) {
            if (step.what == Step::Change)
                taps.shownChanged();
            else if (!taps.isSecondTap(mouse, step.at, interval))
                taps.tapActs(mouse, step.at);
        }
        EXPECT_EQ(taps.isSecondTap(c.by, c.pressedAt, interval), c.second) << c.name;
    }
}

} // namespace
