/*
 * Checks observer calls inside one center and the helpers that move a call to the GUI thread. A
 * post runs the matching observers before it returns, so the tests compare results right after it,
 * while a queued call needs a turn of the event loop before its effect can be seen.
 */
#include "core/NotificationCenter.h"
#include "core/MainThread.h"

#include "EventWait.h"

#include <QCoreApplication>
#include <QThread>

#include <gtest/gtest.h>

namespace {

TEST(NotificationCenter, PostsSynchronouslyToObserversOfTheName) {
    NotificationCenter center;
    int owner = 0;
    QStringList seen;
    center.addObserver(&owner, "communicationComplete", [&](const Notification& n) {
        seen << n.name + ":" + QString::number(std::any_cast<int>(n.object)) + ":" +
                    n.userInfo.value("k").toString();
    });
    center.addObserver(&owner, "other", [&](const Notification&) { seen << "other"; });
    center.post("communicationComplete", 7, {{"k", "v"}});
    EXPECT_EQ(seen, QStringList{"communicationComplete:7:v"});

    // Removal by owner and name leaves the same owner's observer for "other" in place.
    center.removeObserver(&owner, "communicationComplete");
    center.post("communicationComplete", 8);
    center.post("other");
    EXPECT_EQ(seen, (QStringList{"communicationComplete:7:v", "other"}));
}

TEST(NotificationCenter, ObserverRemovedDuringAPostIsNotCalled) {
    NotificationCenter center;
    int first = 0;
    int second = 0;
    bool secondCalled = false;
    // Both observe "n"; the first takes the second out while the post is still under way.
    center.addObserver(&first, "n", [&](const Notification&) { center.removeObserver(&second); });
    center.addObserver(&second, "n", [&](const Notification&) { secondCalled = true; });
    center.post("n");
    EXPECT_FALSE(secondCalled);
}

TEST(MainThread, QueuedCallsRunOnTheGuiThreadAndWaitingCallsFromItRunAtOnce) {
    bool direct = false;
    runOnMainAndWait([&] { direct = true; });
    EXPECT_TRUE(direct);

    std::atomic<bool> ranOnMain = false;
    std::unique_ptr<QThread> worker(
        QThread::create([&] { runOnMainAndWait([&] { ranOnMain = isMainThread(); }); }));
    worker->start();
    // The worker blocks until the GUI thread has run its call, so events are processed here first;
    // wait() alone would hold up both threads.
    EXPECT_TRUE(waitUntil([&] { return worker->isFinished(); }));
    worker->wait();
    EXPECT_TRUE(ranOnMain);

    bool queued = false;
    runOnMain([&] { queued = true; });
    // Even from the GUI thread runOnMain defers the call, unlike runOnMainAndWait.
    EXPECT_FALSE(queued);
    QCoreApplication::processEvents();
    EXPECT_TRUE(queued);
}

} // namespace
