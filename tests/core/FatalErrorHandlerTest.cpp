#include "core/FatalErrorHandler.h"

#include <gtest/gtest.h>

#include <csignal>
#include <exception>
#include <limits>
#include <stdexcept>
#include <string>
#include <utility>

namespace {

[[noreturn]] void throwUncaught() noexcept(false) {
    throw std::runtime_error("reader thread failed");
}

TEST(FatalErrorHandlerDeathTest, AnUncaughtExceptionIsLoggedAndAborts) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_DEATH(
        {
            FatalErrorHandler::install();
            try {
                throwUncaught();
            } catch (...) {
                std::terminate();
            }
        },
        "uncaught exception: reader thread failed");
}

// Deep enough to overflow any stack; the depth only keeps the compiler from calling it endless.
int deepen(int depth) {
    volatile char frame[512] = {};
    frame[depth % sizeof frame] = char(depth);
    return depth == 0 ? 0 : deepen(depth - 1) + frame[depth % sizeof frame];
}

// Under the sanitizers their own report stands in for ours.
TEST(FatalErrorHandlerDeathTest, EveryFatalSignalIsLoggedAlsoAStackOverflow) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    const std::pair<int, const char*> signals[] = {{SIGSEGV, "SIGSEGV"},
                                                   {SIGBUS, "SIGBUS"},
                                                   {SIGFPE, "SIGFPE"},
                                                   {SIGILL, "SIGILL"},
                                                   {SIGABRT, "SIGABRT"}};
    for (const auto& [signal, name] : signals) {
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

} // namespace
