/*
 * Feeds AnswerPace timed chunks of an answer and checks when it calls the answer too slow, with a
 * time-out and without one.
 */
#include "pagelink/AnswerPace.h"

#include <QList>

#include <gtest/gtest.h>

#include <utility>

namespace {

// Chunks as (milliseconds since the first byte, bytes), with a time-out of 2 s.
struct Case {
    const char* name;
    QList<std::pair<qint64, qint64>> chunks;
    bool tooSlow;
};

TEST(AnswerPace, AnAnswerPastItsTimeOutMustAverageTheSlowestPace) {
    // 1024 bytes in 4 s average 256 a second and pass; 1023 do not. The trickle has 2050 bytes
    // after 9 s, about 228 a second, so its fast start no longer carries it.
    const QList<Case> cases = {
        {"within the time-out anything goes", {{0, 1}, {1500, 1}, {2000, 1}}, false},
        {"1 KiB/s for a minute", {{0, 1024}, {30000, 30 * 1024}, {60000, 30 * 1024}}, false},
        {"exactly the slowest pace", {{0, 0}, {4000, 1024}}, false},
        {"one byte less", {{0, 0}, {4000, 1023}}, true},
        {"one byte per wait", {{0, 1}, {1900, 1}, {3800, 1}}, true},
        {"a fast start then a trickle", {{0, 2048}, {5000, 1}, {9000, 1}}, true},
    };
    for (const Case& c : cases) {
        AnswerPace pace(2);
        bool slow = false;
        for (const auto& [at, bytes] : c.chunks)
            slow = pace.tooSlow(at, bytes);
        // Only the verdict on the last chunk counts.
        EXPECT_EQ(slow, c.tooSlow) << c.name;
    }
}

TEST(AnswerPace, NoTimeOutWaitsForAnyPace) {
    AnswerPace pace(0);
    EXPECT_FALSE(pace.tooSlow(0, 1));
    EXPECT_FALSE(pace.tooSlow(600000, 1));
}

} // namespace
