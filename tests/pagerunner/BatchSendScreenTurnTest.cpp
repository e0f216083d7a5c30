#include "pagerunner/BatchSendDataViewController.h"

#include "core/Globe.h"

#include <QPushButton>

#include <gtest/gtest.h>

namespace {

// The batch sending screen turned to a phone's or a tablet's size either way up, whichever device
// kind the start chose: each of its buttons, the last record's OK among them, lies inside the screen.
TEST(BatchSendScreenTurn, EveryButtonLiesInsideTheTurnedScreen) {
    const struct {
        QSize size;
        bool tabletStart;
    } cases[] = {{{667, 375}, true},  {{375, 667}, true},  {{1280, 800}, true}, {{800, 1280}, true},
                 {{667, 375}, false}, {{375, 667}, false}, {{1280, 800}, false}};
    for (const auto& [size, tabletStart] : cases) {
        Globe::getInstall()->isIpad = tabletStart;
        BatchSendDataViewController screen;
        screen.loadViewIfNeeded();
        screen.viewWillTransitionToSize(size);
        for (const QPushButton* button : screen.findChildren<QPushButton*>())
            EXPECT_TRUE(QRect(QPoint(0, 0), size).contains(button->geometry()))
                << size.width() << "x" << size.height() << (tabletStart ? " tablet start " : " phone start ")
                << button->property("tag").toInt();
    }
}

} // namespace
