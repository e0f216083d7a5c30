/*
 * Checks how a button's address is divided into the one to use now, the fallback for a failing
 * batch file and the commit to store, depending on the connection.
 */
#include "pagerunner/ButtonUrlChoice.h"

#include <gtest/gtest.h>

namespace {

// Only exactly two parts are split: "A;B;C" stays whole either way. An empty first part still
// counts, so ";B" online gives an empty address with B as fallback.
TEST(ButtonUrlChoice, TwoPartsSplitByConnection) {
    const struct {
        const char* url;
        bool online;
        const char* chosen;
        const char* exception;
        const char* inBatch;
    } cases[] = {
        {"P01;file://menu", true, "P01", "file://menu", ""},
        {"P01;file://menu", false, "file://menu", "", "P01"},
        {"P01", true, "P01", "", ""},
        {"P01", false, "P01", "", ""},
        {"A;B;C", true, "A;B;C", "", ""},
        {"A;B;C", false, "A;B;C", "", ""},
        {"", false, "", "", ""},
        {";B", true, "", "B", ""},
    };
    for (const auto& c : cases) {
        const ButtonUrlChoice choice = ButtonUrlChoice::choose(QString::fromLatin1(c.url), c.online);
        EXPECT_EQ(choice.url, QString::fromLatin1(c.chosen)) << c.url << c.online;
        EXPECT_EQ(choice.batchFileOccurException, QString::fromLatin1(c.exception)) << c.url << c.online;
        EXPECT_EQ(choice.commitUrlInBatch, QString::fromLatin1(c.inBatch)) << c.url << c.online;
    }
}

} // namespace
