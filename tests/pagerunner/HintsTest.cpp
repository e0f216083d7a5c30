/*
 * Plays hints on a page, the beeps, vibrations and pauses that lock its buttons, and judges them
 * by the clock, the platform log and the flags. A hint comes in with an arriving page, through
 * disptachHint or through doValidatorHint. While one beeps or vibrates the global isHint flag is
 * up, and the buttons unlock when it ends. waitUntil runs events in the meantime, so timers go on
 * during a hint. Times and delays count tenths of a second.
 */
#include "PageAccessFixture.h"

#include "pagerunner/HintPlayer.h"

#include "LogCapture.h"

#include <QElapsedTimer>
#include <QKeyEvent>
#include <QSoundEffect>
#include <QTimer>

#include <thread>

namespace {

class Hints : public PageAccessTest {
protected:
    void TearDown() override {
        // A hint can outlast the test body, and its flag is global, so the base fixture is taken
        // down only after the wait for the flag to fall.
        waitUntil([] { return !globe()->isHint; });
        PageAccessTest::TearDown();
    }

    // How long the first button of the page stays locked from now on.
    qint64 lockedFor(int limitMs = 8000) {
        // The clock also counts the wait for the lock to begin. If the button never locks, that
        // wait uses up the limit, and the 8000 ms or so returned break the caller's upper bound.
        QElapsedTimer clock;
        clock.start();
        waitUntil([this] { return !buttonAt(0)->isEnabled(); }, limitMs);
        waitUntil([this] { return buttonAt(0)->isEnabled(); }, limitMs);
        return clock.elapsed();
    }
};

TEST(HintTiming, MethodsAndPauses) {
    const std::pair<int, std::optional<HintPlayer::Mode>> methods[] = {{0, HintPlayer::Mode::Pause},
                                                                       {1, HintPlayer::Mode::Beep},
                                                                       {5, HintPlayer::Mode::Beep},
                                                                       {7, HintPlayer::Mode::Vibrate},
                                                                       {14, HintPlayer::Mode::Vibrate},
                                                                       {9, HintPlayer::Mode::BeepAndVibrate},
                                                                       {15, HintPlayer::Mode::BeepAndVibrate},
                                                                       {2, std::nullopt},
                                                                       {12, std::nullopt},
                                                                       {16, std::nullopt},
                                                                       {-1, std::nullopt}};
    for (const auto& [method, mode] : methods)
        EXPECT_EQ(HintPlayer::modeOf(method), mode) << method;

    // The expected values fit time * count + delay * (count - 1) tenths, cut to whole seconds: 5,
    // 15 and 3 give 15 + 30 = 45 tenths, so 4000 ms, while 4, 1 and 2 give 9 tenths and so 0.
    const struct {
        int time, delay, count, ms;
    } pauses[] = {{4, 1, 2, 0}, {10, 0, 1, 1000}, {5, 15, 3, 4000}, {9, 0, 1, 0}, {3, 3, 0, 0}};
    for (const auto& p : pauses) {
        HintEntity hint;
        hint.time = p.time;
        hint.delay = p.delay;
        hint.count = p.count;
        EXPECT_EQ(HintPlayer::pauseMilliseconds(hint), p.ms) << p.time << " " << p.delay << " " << p.count;
    }
}

TEST_F(Hints, ArrivalPlaysOnlyHintsNoInputNames) {
    auto good = input(QStringLiteral("a"));
    good->goodHint = QStringLiteral("A");
    auto bad = input(QStringLiteral("b"));
    bad->badHint = QStringLiteral("B");
    // A and B are claimed by the inputs through goodHint and badHint, so they must not sound on
    // arrival. #@CommBusy is named by neither input, yet it has to stay silent too. C has method
    // 0, a pause, and its 10 tenths make the 1000 ms checked below.
    arrive({header(), button(QStringLiteral("Go")), good, bad, hint(QStringLiteral("A"), 1, 5, 0, 1),
            hint(QStringLiteral("B"), 15, 5, 0, 1), hint(QStringLiteral("#@CommBusy"), 1, 5, 0, 1),
            hint(QStringLiteral("C"), 0, 10, 0, 1)});
    EXPECT_EQ(good->goodHintEntiy.lock()->name, "A");
    EXPECT_EQ(bad->badHintEntity.lock()->name, "B");
    EXPECT_FALSE(good->badHintEntity.lock());

    // Only the pause C plays: it locks the buttons for its second and never sets the hint flag.
    bool hinted = false;
    // Samples the flag every 10 ms while lockedFor runs events. One stray beep of 0.5 s would
    // still keep the lock under 2500 ms, so the flag is what gives it away.
    QTimer watch;
    QObject::connect(&watch, &QTimer::timeout, [&] { hinted = hinted || globe()->isHint; });
    watch.start(10);
    const qint64 locked = lockedFor();
    EXPECT_GE(locked, 1000);
    EXPECT_LT(locked, 2500);
    EXPECT_FALSE(hinted);
}

TEST_F(Hints, BeepPausesBetweenRepetitionsVibrationAlsoAfterTheLast) {
    // Whether the hint still holds once its last vibration stopped is seen by a watch on the
    // page's flag, so that a slow machine reads it as a quick one does.
    const struct {
        int method;
        qint64 atLeast;
        int vibrations;
        bool heldAfterTheLast;
    } cases[] = {{1, 200 + 1000, 0, false}, {9, 200 + 1000, 2, false}, {7, 200 + 2000, 2, true}};
    // The hint plays twice for 0.1 s with a delay of 1 s, hence 200 ms of play. Methods 1 and 9
    // pause once, between the two; method 7 pauses after the second as well, which makes 2000 ms.
    for (const auto& c : cases) {
        arrive({header(), button(QStringLiteral("Go"))});
        LogCapture log("tarvo.platform");
        bool heldAfterTheLast = false;
        QTimer watch;
        // Turns true when the flag is seen up after the last "vibration off" line. Without the
        // check on c.vibrations the beep case would match at once, since 0 lines equal 0
        // vibrations.
        QObject::connect(&watch, &QTimer::timeout, [&] {
            heldAfterTheLast =
                heldAfterTheLast || (globe()->isHint && c.vibrations > 0 &&
                                     log.count(QStringLiteral("vibration off")) == c.vibrations);
        });
        watch.start(5);
        QElapsedTimer clock;
        clock.start();
        controller->disptachHint(hint(QStringLiteral("h"), c.method, 1, 10, 2));
        EXPECT_TRUE(globe()->isHint);
        EXPECT_FALSE(buttonAt(0)->isEnabled());
        ASSERT_TRUE(waitUntil([] { return !globe()->isHint; }));
        EXPECT_GE(clock.elapsed(), c.atLeast) << c.method;
        EXPECT_EQ(log.count(QStringLiteral("vibration on")), c.vibrations) << c.method;
        EXPECT_EQ(heldAfterTheLast, c.heldAfterTheLast) << c.method;
        EXPECT_TRUE(buttonAt(0)->isEnabled());
    }
}

TEST_F(Hints, PageKeepsRunningAndASecondHintIsDropped) {
    auto locked = button(QStringLiteral("Off"));
    locked->disable = 1;
    arrive({header(), button(QStringLiteral("Go")), locked});
    LogCapture log("tarvo.platform");
    controller->disptachHint(hint(QStringLiteral("first"), 9, 5, 0, 1));
    // Played, the second would hold the page for three minutes and vibrate three times.
    controller->disptachHint(hint(QStringLiteral("second"), 9, 600, 0, 3));
    bool ticked = false;
    // Fires within the 0.5 s of the first hint only if events are still served, so ticked shows
    // that the page was not blocked.
    QTimer::singleShot(100, [&] { ticked = globe()->isHint; });
    ASSERT_TRUE(waitUntil([] { return !globe()->isHint; }));
    EXPECT_TRUE(ticked);
    EXPECT_EQ(log.count(QStringLiteral("vibration on")), 1);
    EXPECT_TRUE(buttonAt(0)->isEnabled());
    EXPECT_FALSE(buttonAt(1)->isEnabled());
}

TEST_F(Hints, MethodsThatPlayNothingLeaveThePageAlone) {
    arrive({header(), button(QStringLiteral("Go"))});
    for (int method : {12, 16}) {
        controller->disptachHint(hint(QStringLiteral("n"), method, 5, 0, 1));
        EXPECT_FALSE(globe()->isHint) << method;
        EXPECT_TRUE(buttonAt(0)->isEnabled()) << method;
    }
    // Method 1 would beep, as the cases above show, but isSettingComm holds it back. The flag is
    // global, so it is cleared again at the end.
    globe()->isSettingComm = true;
    controller->disptachHint(hint(QStringLiteral("s"), 1, 5, 0, 1));
    EXPECT_FALSE(globe()->isHint);
    globe()->isSettingComm = false;
}

TEST_F(Hints, OtherThreadsWaitForTheHintToEnd) {
    arrive({header(), button(QStringLiteral("Go"))});
    auto beep = hint(QStringLiteral("h"), 9, 3, 0, 2);
    std::atomic<bool> returned{false};
    QElapsedTimer clock;
    clock.start();
    // Off the page's thread the call blocks until the hint is over. The test thread serves events
    // in waitUntil meanwhile and joins only once returned is set.
    std::thread caller([&] {
        controller->disptachHint(beep);
        returned = true;
    });
    ASSERT_TRUE(waitUntil([&] { return returned.load(); }));
    caller.join();
    EXPECT_GE(clock.elapsed(), 600);
    EXPECT_FALSE(globe()->isHint);
}

// A beep still loading when a short test program ends is torn down under Qt's loader thread.
void waitForTheBeepToLoad() {
    // A QPointer, since the effect may be deleted during the wait. That ends the wait, as does a
    // player that is no QSoundEffect, for which the cast gives null.
    const QPointer<QSoundEffect> beep = qobject_cast<QSoundEffect*>(Globe::getInstall()->player.get().data());
    waitUntil([&beep] { return !beep || beep->status() != QSoundEffect::Loading; });
}

// A page that goes while its hint plays: a thread waiting for the end returns, the global hint state
// clears, and nothing reaches the controller being destroyed (the sanitizers watch for that).
TEST_F(Hints, APageDeletedDuringItsHintReleasesItsWaiter) {
    arrive({header(), button(QStringLiteral("Go"))});
    std::atomic<bool> returned{false};
    std::thread caller([&] {
        controller->disptachHint(hint(QStringLiteral("h"), 9, 3, 0, 2));
        returned = true;
    });
    // The waiter must be inside its hint before the page goes, otherwise it would call a deleted
    // controller.
    ASSERT_TRUE(waitUntil([] { return globe()->isHint.load(); }));
    // std::exchange empties the fixture's pointer before the destructor runs, so teardown finds
    // null and not a dead controller.
    delete std::exchange(controller, nullptr);
    ASSERT_TRUE(waitUntil([&] { return returned.load(); }));
    caller.join();
    EXPECT_FALSE(globe()->isHint);
    waitForTheBeepToLoad();
}

TEST_F(Hints, APageDeletedDuringItsValidationHintIsNotTouched) {
    arrive({header(), button(QStringLiteral("Go"))});
    controller->doValidatorHint(nullptr);
    ASSERT_TRUE(waitUntil([] { return globe()->isHint.load(); }));
    delete std::exchange(controller, nullptr);
    EXPECT_FALSE(globe()->isHint);
    waitForTheBeepToLoad();
}

TEST_F(Hints, ValidationHintReturnsAtOnceAndPlaysTheDefaultBadHint) {
    arrive({header(), button(QStringLiteral("Go"))});
    controller->doValidatorHint(nullptr);
    // The controller's own flag rises within the call, while the global one is waited for. The
    // second call comes while the first is still marked.
    EXPECT_TRUE(controller->isHint);
    controller->doValidatorHint(nullptr);
    ASSERT_TRUE(waitUntil([] { return globe()->isHint.load(); }));
    // The default bad hint: twice 0.4 s without pauses.
    ASSERT_TRUE(waitUntil([] { return !globe()->isHint; }));
    EXPECT_FALSE(controller->isHint);
}

// On a shown page the lock repaints shadowed buttons as disabled and back: the page hint after
// arrival locks them, and so does the bad hint of a key the input refuses.
TEST_F(Hints, AShownPageRepaintsItsButtonsThroughTheLocksOfItsHints) {
    RWFile::getInstance()->writePropertiesToFile(QStringLiteral("Btn_Gradient_Color"), QStringLiteral("0"));
    auto digits = input(QStringLiteral("qty"));
    digits->format = 1;
    // Shown before the arrival, so that the lock meets visible buttons. The grabs carry no checks:
    // they make the buttons paint, once locked and once unlocked.
    controller->show();
    arrive({header(), button(QStringLiteral("Go")), digits, hint(QStringLiteral("A"), 1, 3, 0, 1)});
    Button* go = buttonAt(0);
    ASSERT_TRUE(waitUntil([go] { return !go->isEnabled(); }));
    controller->grab();
    ASSERT_TRUE(waitUntil([go] { return go->isEnabled(); }));
    controller->grab();

    inputAt(0)->setFocus();
    QKeyEvent letter(QEvent::KeyPress, Qt::Key_A, Qt::NoModifier, QStringLiteral("a"));
    QCoreApplication::sendEvent(inputAt(0), &letter);
    EXPECT_TRUE(inputAt(0)->text().isEmpty());
    ASSERT_TRUE(waitUntil([go] { return !go->isEnabled(); }));
    controller->grab();
    ASSERT_TRUE(waitUntil([go] { return go->isEnabled(); }));
    controller->grab();
}

TEST_F(Hints, UiLockTouchesOnlyTheBodyButtonsAndRespectsDisabledEntities) {
    auto off = input(QStringLiteral("off"));
    off->disable = 1;
    arrive({header(), bar(QStringLiteral("FOOT"), {button(QStringLiteral("F1"))}),
            button(QStringLiteral("Go")), input(QStringLiteral("on")), off});
    controller->addErrorJobObservers();
    // The bar comes first in the page, so its button heads the list and the body button ends it.
    Button* footer = controller->controls().allButtons.first();
    Button* body = controller->controls().allButtons.last();
    controller->disableAllUi();
    EXPECT_FALSE(body->isEnabled());
    EXPECT_TRUE(footer->isEnabled());
    EXPECT_TRUE(inputAt(0)->isEnabled());
    // Lifts the lock but follows the entities: the input with disable = 1 stays off.
    NotificationCenter::defaultCenter().post(QStringLiteral("enable_ui"));
    EXPECT_TRUE(body->isEnabled());
    EXPECT_TRUE(inputAt(0)->isEnabled());
    EXPECT_FALSE(inputAt(1)->isEnabled());
}

} // namespace
