/*
 * Checks that a dying process leaves a readable last line, and that the threads which can die have
 * a signal stack to write it from. The death tests install the handler in a child process, kill it
 * by an exception, a raised signal or endless-looking recursion, and match what it wrote to
 * standard error. The last test stays in this process and asks coversThisThread on the main
 * thread, an owned thread, a pool thread, a QThread and a bare std::thread.
 */
#include "core/FatalErrorHandler.h"
#include "core/MainThread.h"
#include "core/OwnedThread.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QThread>

#include <gtest/gtest.h>

#include <atomic>
#include <csignal>
#include <exception>
#include <limits>
#include <optional>
#include <stdexcept>
#include <string>
#include <thread>
#include <utility>

namespace {

[[noreturn]] void throwUncaught() noexcept(false) {
    throw std::runtime_error("reader thread failed");
}

TEST(FatalErrorHandlerDeathTest, AnUncaughtExceptionIsLoggedAndAborts) {
    // This style starts the test program anew for the child instead of going on from a bare fork,
    // which matters when threads are already running.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_DEATH(
        {
            FatalErrorHandler::install();
            try {
                throwUncaught();
            } catch (...) {
                // Called inside the catch block, where the exception is still the current one, so
                // a terminate handler can get at its text.
                std::terminate();
            }
        },
        "uncaught exception: reader thread failed");
}

// Deep enough to overflow any stack; the depth only keeps the compiler from calling it endless.
int deepen(int depth) {
    // volatile makes the compiler keep the array, so each level really uses up at least 512 bytes
    // of stack.
    volatile char frame[512] = {};
    frame[depth % sizeof frame] = char(depth);
    // The addition after the call keeps it from being a tail call, which could be turned into a
    // loop that needs no stack.
    return depth == 0 ? 0 : deepen(depth - 1) + frame[depth % sizeof frame];
}

// Under the sanitizers their own report stands in for ours.
TEST(FatalErrorHandlerDeathTest, EveryFatalSignalIsLoggedAlsoAStackOverflow) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    const std::pair<int, const char*> fatalSignals[] = {{SIGSEGV, "SIGSEGV"},
                                                        {SIGBUS, "SIGBUS"},
                                                        {SIGFPE, "SIGFPE"},
                                                        {SIGILL, "SIGILL"},
                                                        {SIGABRT, "SIGABRT"}};
    for (const auto& [signal, name] : fatalSignals) {
        // The bar is a regular expression's "or": for SIGBUS, either "fatal signal SIGBUS" or
        // "Sanitizer" in the output will do.
        const std::string logged = std::string("fatal signal ") + name + "|Sanitizer";
        EXPECT_DEATH(
            {
                FatalErrorHandler::install();
                raise(signal);
            },
            logged)
            << name;
    }
    EXPECT_DEATH(
        {
            FatalErrorHandler::install();
            deepen(std::numeric_limits<int>::max());
        },
        "fatal signal SIGSEGV|stack-overflow");
}

// A stack overflow on a thread of the terminal is logged as well as one on the main thread.
TEST(FatalErrorHandlerDeathTest, AStackOverflowOnAnOwnedThreadIsLogged) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_DEATH(
        {
            FatalErrorHandler::install();
            OwnedThread thread;
            thread.start([] { deepen(std::numeric_limits<int>::max()); })->wait();
        },
        "fatal signal SIGSEGV|stack-overflow");
}

// Each kind of thread the terminal starts runs its signal handlers on a stack it was given.
TEST(FatalErrorHandler, EveryKindOfThreadHasItsOwnSignalStack) {
    FatalErrorHandler::install();
    EXPECT_TRUE(FatalErrorHandler::coversThisThread()) << "the main thread";

    std::atomic<bool> owned{false};
    {
        OwnedThread thread;
        thread.start([&] { owned = FatalErrorHandler::coversThisThread(); })->wait();
    }
    EXPECT_TRUE(owned) << "an owned loop's thread";

    QObject owner;
    // Empty until the result arrives, which tells "not yet" from an answer of false.
    std::optional<bool> pooled;
    runOffMain(
        &owner, [] { return FatalErrorHandler::coversThisThread(); },
        [&](bool covered) { pooled = covered; });
    // The result is delivered through this thread's event loop, so events are processed while
    // waiting, for five seconds at most.
    const QDeadlineTimer deadline(5000);
    while (!pooled && !deadline.hasExpired())
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    EXPECT_EQ(pooled, std::optional(true)) << "a pool thread";

    QThread looping;
    // Has to come before start, as it acts when the thread starts.
    FatalErrorHandler::coverWhenStarted(looping);
    QObject context;
    context.moveToThread(&looping);
    looping.start();
    bool looped = false;
    // The context lives on the looping thread, so the lambda runs there while this thread blocks.
    // That makes a plain bool enough; with the context on this thread the call would deadlock.
    QMetaObject::invokeMethod(
        &context, [&] { looped = FatalErrorHandler::coversThisThread(); }, Qt::BlockingQueuedConnection);
    looping.quit();
    looping.wait();
    EXPECT_TRUE(looped) << "a thread with an event loop";

    // Starts as true, so that a false can only have come from the thread.
    bool bare = true;
    std::thread([&] { bare = FatalErrorHandler::coversThisThread(); }).join();
    EXPECT_FALSE(bare) << "a thread nobody gave one";
}

} // namespace
