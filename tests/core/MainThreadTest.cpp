/*
 * Checks that runOffMain does its work on another thread and hands the result back on the main
 * one, but only while the owner object still lives.
 */
#include "EventWait.h"

#include "core/MainThread.h"

#include <QThread>

#include <gtest/gtest.h>

#include <atomic>
#include <memory>
#include <optional>

namespace {

TEST(RunOffMain, WorkRunsOffTheMainThreadAndItsResultArrivesOnIt) {
    QObject owner;
    // Both flags start with the opposite of what is expected, so neither can pass without having
    // been written.
    std::atomic<bool> workedOnMain = true;
    std::optional<int> result;
    bool resultOnMain = false;
    runOffMain(
        &owner,
        [&] {
            workedOnMain = isMainThread();
            return 42;
        },
        [&](int value) {
            resultOnMain = isMainThread();
            result = value;
        });
    ASSERT_TRUE(waitUntil([&] { return result.has_value(); }));
    EXPECT_FALSE(workedOnMain);
    EXPECT_TRUE(resultOnMain);
    EXPECT_EQ(*result, 42);
}

TEST(RunOffMain, ResultOfAnOwnerThatWentAwayIsDropped) {
    auto owner = std::make_unique<QObject>();
    std::atomic<bool> ownerGone = false;
    std::atomic<bool> workDone = false;
    bool delivered = false;
    runOffMain(
        owner.get(),
        [&] {
            // Holds the work back until the owner is destroyed, so the result is certain to come
            // too late for it.
            while (!ownerGone)
                QThread::msleep(1);
            workDone = true;
        },
        [&] { delivered = true; });
    owner.reset();
    ownerGone = true;
    ASSERT_TRUE(waitUntil([&] { return workDone.load(); }));
    // workDone is set before the task has ended. Waiting for the pool and then processing events
    // gives a wrongly posted result its chance to arrive.
    QThreadPool::globalInstance()->waitForDone();
    QCoreApplication::processEvents();
    EXPECT_FALSE(delivered);
}

} // namespace
