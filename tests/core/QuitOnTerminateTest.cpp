#include "core/QuitOnTerminate.h"

#include "EventWait.h"

#include <gtest/gtest.h>

#include <csignal>

namespace {

// SIGTERM quits the terminal through its event loop, so that what waits for the quit runs; once the
// watch is gone, the signal's former action is back.
TEST(QuitOnTerminate, SigtermQuitsThroughTheEventLoop) {
    struct sigaction before {};
    ASSERT_EQ(sigaction(SIGTERM, nullptr, &before), 0);
    int quits = 0;
    {
        const QuitOnTerminate watch([&quits] { ++quits; });
        ASSERT_EQ(std::raise(SIGTERM), 0);
        EXPECT_EQ(quits, 0) << "not inside the signal handler";
        EXPECT_TRUE(waitUntil([&quits] { return quits == 1; }));
    }
    struct sigaction after {};
    ASSERT_EQ(sigaction(SIGTERM, nullptr, &after), 0);
    EXPECT_EQ(after.sa_handler, before.sa_handler);
}

} // namespace
