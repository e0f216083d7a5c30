#include "core/FatalErrorHandler.h"

#include <gtest/gtest.h>

#include <exception>
#include <stdexcept>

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

} // namespace
