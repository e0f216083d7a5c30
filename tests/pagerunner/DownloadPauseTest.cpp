/*
 * Feeds one pause object a fixed run of answers and compares each wait it returns.
 */
#include "pagerunner/DownloadPause.h"

#include <QList>

#include <gtest/gtest.h>

namespace {

using std::chrono::milliseconds;

TEST(DownloadPause, DoublesForEachPageAnsweringADownloadUpToAMinuteAndResetsOtherwise) {
    struct Step {
        bool answersDownload;
        milliseconds pause;
    };
    // Doubling 32 seconds would give 64, so the wait stops at 60; a false step returns zero and
    // the next true one starts at one second again.
    const QList<Step> steps = {
        {false, milliseconds(0)},    {true, milliseconds(1000)},  {true, milliseconds(2000)},
        {true, milliseconds(4000)},  {true, milliseconds(8000)},  {true, milliseconds(16000)},
        {true, milliseconds(32000)}, {true, milliseconds(60000)}, {true, milliseconds(60000)},
        {false, milliseconds(0)},    {true, milliseconds(1000)},
    };
    DownloadPause pause;
    for (qsizetype i = 0; i < steps.size(); ++i)
        EXPECT_EQ(pause.next(steps[i].answersDownload), steps[i].pause) << i;
}

} // namespace
