#include "platform/SecondTap.h"

#include <QInputDevice>
#include <QLabel>
#include <QPushButton>
#include <QRegion>
#include <QTest>
#include <QWidget>

#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace {

// A screen with a button the first tap lands on and one beside it, shown before the first tap.
struct Screen {
    std::unique_ptr<QWidget> window = std::make_unique<QWidget>();
    QPushButton* tapped = new QPushButton(QStringLiteral("OK"), window.get());
    QPushButton* beside = new QPushButton(QStringLiteral("More"), window.get());
    QLabel* panel = new QLabel(window.get());

    Screen() {
        window->setGeometry(40, 40, 375, 300);
        tapped->setGeometry(10, 10, 120, 40);
        beside->setGeometry(10, 200, 120, 40);
        panel->setGeometry(0, 0, 375, 120);
        panel->hide();
        window->show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(window.get()));
    }

    QPoint onTapped() const { return tapped->mapToGlobal(tapped->rect().center()); }
    QPoint onBeside() const { return beside->mapToGlobal(beside->rect().center()); }
};

// Each case: what the first tap brought, then where (where the first tap lifted, that many points
// right of it, or on the control beside it) and when (from the first tap's lift, by the events' own
// times) the next press lands, and whether it is the second tap of a double tap. A bounce lands where
// the first tap landed: further off, a press is a tap of its own.
TEST(SecondTap, ASecondTapActsOnNothingWhereTheControlUnderItWasNotThereWhenTheFirstActed) {
    const QInputDevice mouseDevice;
    const QInputDevice fingerDevice;
    const QInputDevice* mouse = &mouseDevice;
    const QInputDevice* finger = &fingerDevice;
    using Change = std::function<void(Screen&, SecondTap&)>;
    const Change nothing = [](Screen&, SecondTap&) {};
    const Change panelCame = [](Screen& screen, SecondTap&) { screen.panel->show(); };
    const Change buttonMoved = [](Screen& screen, SecondTap&) { screen.tapped->move(10, 40); };
    const Change buttonReplaced = [](Screen& screen, SecondTap&) {
        const QRect frame = screen.tapped->geometry();
        delete screen.tapped;
        screen.tapped = new QPushButton(QStringLiteral("Next"), screen.window.get());
        screen.tapped->setGeometry(frame);
        screen.tapped->show();
    };
    const Change drawsOtherSet = [](Screen& screen, SecondTap&) {
        ShownControls::setDrawnSet(screen.tapped, QStringLiteral("digits"));
    };
    const Change handedIn = [](Screen&, SecondTap& taps) { taps.requestHandedIn(); };
    constexpr int slop = SecondTap::slopPoints;
    constexpr int beside = -1;
    const struct {
        const char* name;
        Change change;
        int aside;
        const QInputDevice* by;
        quint64 pressedAt;
        bool second;
    } cases[] = {
        {"the same control where it was", nothing, 0, mouse, 60, false},
        {"a panel came over it, 60 ms on", panelCame, 0, mouse, 60, true},
        {"a panel came over it, 150 ms on", panelCame, 0, mouse, 150, true},
        {"a panel came over it, 299 ms on", panelCame, 0, mouse, 299, true},
        {"a panel came over it, after the window", panelCame, 0, mouse, 300, false},
        {"a panel came over it, by another finger", panelCame, 0, finger, 60, false},
        {"a panel came over it, a bounce off its place", panelCame, slop, mouse, 60, true},
        {"a panel came over it, past a bounce", panelCame, slop + 1, mouse, 60, false},
        {"a panel came elsewhere", panelCame, beside, mouse, 60, false},
        {"the control moved from under it", buttonMoved, 0, mouse, 100, true},
        {"another control in its place", buttonReplaced, 0, mouse, 100, true},
        {"the part draws other controls", drawsOtherSet, 0, mouse, 100, true},
        {"the part draws other controls, a bounce off its place", drawsOtherSet, slop / 2, mouse, 100, true},
        {"the part draws other controls, a key further", drawsOtherSet, 2 * slop + 5, mouse, 100, false},
        {"the tap handed a request in", handedIn, beside, mouse, 100, true},
        {"the tap handed a request in, after the window", handedIn, beside, mouse, 400, false},
    };
    for (const auto& c : cases) {
        Screen screen;
        SecondTap taps;
        const QPoint landed = screen.onTapped();
        taps.tapActs(mouse, 1000, landed);
        c.change(screen, taps);
        const QPoint at = c.aside == beside ? screen.onBeside() : landed + QPoint(c.aside, 0);
        EXPECT_EQ(taps.isSecondTap(c.by, 1000 + c.pressedAt, at), c.second) << c.name;
    }
}

// A panel that went lays bare what lay under it: a tap there is no tap on what the first showed.
TEST(SecondTap, WhatAPanelThatWentLaysBareIsNoControlTheFirstTapSaw) {
    const QInputDevice mouse;
    Screen screen;
    screen.panel->show();
    SecondTap taps;
    taps.tapActs(&mouse, 0, screen.onTapped());
    screen.panel->hide();
    EXPECT_TRUE(taps.isSecondTap(&mouse, 100, screen.onTapped()));
    EXPECT_FALSE(taps.isSecondTap(&mouse, 100, screen.onBeside()));
}

// A transparent cover over the screen takes a finger only inside its mask: a control replaced under
// it, outside the mask, is not where the first tap acted; the cover where its mask lets it through
// stands as it stood.
TEST(SecondTap, ACoverTakesTheFingerOnlyInsideItsMask) {
    const QInputDevice mouse;
    Screen screen;
    auto* cover = new QWidget(screen.window.get());
    cover->setGeometry(screen.window->rect());
    cover->setMask(QRegion(screen.beside->geometry()));
    cover->show();
    SecondTap taps;
    taps.tapActs(&mouse, 0, screen.onTapped());
    const QRect frame = screen.tapped->geometry();
    delete screen.tapped;
    screen.tapped = new QPushButton(QStringLiteral("Next"), screen.window.get());
    screen.tapped->setGeometry(frame);
    screen.tapped->show();
    screen.tapped->stackUnder(cover);
    EXPECT_TRUE(taps.isSecondTap(&mouse, 100, screen.onTapped()));
    taps.tapActs(&mouse, 200, screen.onBeside());
    EXPECT_FALSE(taps.isSecondTap(&mouse, 300, screen.onBeside()));
}

// Taps refused one after another keep the window open until the finger rests; a drag ends it.
TEST(SecondTap, ABurstActsOnNothingUntilTheFingerRests) {
    const QInputDevice mouse;
    Screen screen;
    SecondTap taps;
    taps.tapActs(&mouse, 0, screen.onTapped());
    screen.panel->show();
    ASSERT_TRUE(taps.isSecondTap(&mouse, 200, screen.onTapped()));
    taps.refused(&mouse, 250);
    EXPECT_TRUE(taps.isSecondTap(&mouse, 450, screen.onTapped()));
    EXPECT_FALSE(taps.isSecondTap(&mouse, 550, screen.onTapped()));
    taps.forget();
    EXPECT_FALSE(taps.isSecondTap(&mouse, 260, screen.onTapped()));
}

} // namespace
