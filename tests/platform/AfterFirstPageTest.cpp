/*
 * Checks that AfterFirstPage runs a piece of work once, after the first page has arrived and the
 * window has painted it. The tests post the socket-complete notification in place of a real page,
 * ask the window for an update and turn the event loop by hand, counting the runs. Calling runSoon
 * brings the work forward to the next turn, and deleting the owner cancels it.
 */
#include "platform/AfterFirstPage.h"
#include "EventWait.h"
#include "core/Globe.h"
#include "core/NotificationCenter.h"

#include <QCoreApplication>
#include <QEvent>
#include <QPointer>
#include <QWidget>

#include <gtest/gtest.h>

namespace {

void pageArrives() {
    NotificationCenter::defaultCenter().post(Globe::getInstall()->CENTER_SOCKET_COMPLETE);
}

// Handles the events waiting now and those they queue, as the event loop's next turns would.
void handleWaitingEvents() {
    // Several turns are needed because handling one event may queue another, such as a deletion
    // after the work has run.
    for (int turn = 0; turn < 3; ++turn) {
        QCoreApplication::processEvents();
        // Deferred deletions are sent explicitly, since processEvents leaves those posted outside
        // a running event loop waiting.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}

// Notes whether the work had run when the window took its update request.
class UpdateWatch : public QObject {
public:
    explicit UpdateWatch(const int& runs) : runs_(runs) {}
    // Stays at -1 until the first update request; later requests do not overwrite the count noted
    // then.
    int runsAtUpdate = -1;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::UpdateRequest && runsAtUpdate < 0)
            runsAtUpdate = runs_;
        return QObject::eventFilter(watched, event);
    }

private:
    // Refers to the test's own counter, so it shows the value at the moment of the event and must
    // not outlive that counter.
    const int& runs_;
};

struct AfterFirstPageTest : ::testing::Test {
    AfterFirstPageTest() {
        window.resize(200, 100);
        window.show();
        // Gets the paint caused by showing the window out of the way before a test starts
        // counting.
        handleWaitingEvents();
    }
    QWidget window;
    QObject owner;
    int runs = 0;
};

TEST_F(AfterFirstPageTest, RunsOnceAfterTheWindowPaintedTheFirstPage) {
    QPointer<AfterFirstPage> after = new AfterFirstPage(
        &window, [this] { ++runs; }, &owner);
    window.update();
    handleWaitingEvents();
    EXPECT_EQ(runs, 0) << "a paint before any page";

    UpdateWatch watch(runs);
    window.installEventFilter(&watch);
    pageArrives();
    window.update();
    ASSERT_TRUE(waitUntil([this] { return runs > 0; }));
    EXPECT_EQ(watch.runsAtUpdate, 0) << "the work waits for the paint";
    EXPECT_TRUE(waitUntil([&after] { return after.isNull(); })) << "it goes once its work has run";

    pageArrives();
    window.update();
    handleWaitingEvents();
    EXPECT_EQ(runs, 1);
}

TEST_F(AfterFirstPageTest, AskedSoonerItRunsAtTheNextTurnAndNotAgain) {
    auto* after = new AfterFirstPage(
        &window, [this] { ++runs; }, &owner);
    after->runSoon();
    after->runSoon();
    EXPECT_EQ(runs, 0);
    handleWaitingEvents();
    EXPECT_EQ(runs, 1);

    pageArrives();
    window.update();
    handleWaitingEvents();
    EXPECT_EQ(runs, 1);
}

TEST_F(AfterFirstPageTest, NothingRunsOnceItsOwnerIsGone) {
    // Hides the fixture's owner, which is a plain member and could not be deleted in the middle of
    // a test.
    auto* owner = new QObject;
    auto* after = new AfterFirstPage(
        &window, [this] { ++runs; }, owner);
    after->runSoon();
    delete owner;
    pageArrives();
    window.update();
    handleWaitingEvents();
    EXPECT_EQ(runs, 0);
}

} // namespace
