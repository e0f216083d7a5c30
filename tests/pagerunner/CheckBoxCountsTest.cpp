#include "pagerunner/CheckBoxCounts.h"

#include <gtest/gtest.h>

namespace {

using Box = CheckBoxCounts::Box;

struct CountCase {
    const char* name;
    QList<Box> boxes;
    bool passed;
    int lastBoxOfGroup;
    const char* messageKey;
};

TEST(CheckBoxCounts, GroupBounds) {
    const CountCase cases[] = {
        {"no boxes", {}, true, -1, ""},
        {"no bounds", {{"p", "", "", true}, {"p", "x", "y", false}}, true, -1, ""},
        {"min not reached",
         {{"p", "2", "", true}, {"p", "", "", false}, {"p", "", "", false}},
         false,
         2,
         "checknum_not_enough"},
        {"min reached", {{"p", "2", "", true}, {"p", "", "", true}}, true, -1, ""},
        {"lowest min counts", {{"p", "3", "", true}, {"p", "1", "", false}}, true, -1, ""},
        // The box carrying the numeric max is never counted, selected or not.
        {"max box not counted", {{"p", "", "1", true}, {"p", "", "", true}}, true, -1, ""},
        {"max exceeded",
         {{"p", "", "1", false}, {"p", "", "", true}, {"p", "", "", true}},
         false,
         2,
         "checknum_too_much"},
        {"bound with spaces and a fraction", {{"p", " 2.5", "", true}}, false, 0, "checknum_not_enough"},
        {"words are no bound", {{"p", "two", "", false}}, true, -1, ""},
        // A group without bounds does not end the check: the groups after it still count.
        {"later group after an unbounded one",
         {{"p", "", "", true}, {"q", "1", "", false}},
         false,
         1,
         "checknum_not_enough"},
        // A return to an earlier param starts another group with bounds of its own.
        {"return to a param is a new group",
         {{"p", "1", "", true}, {"q", "", "", false}, {"p", "1", "", false}},
         false,
         2,
         "checknum_not_enough"},
    };
    for (const CountCase& c : cases) {
        const CheckBoxCounts::Result result = CheckBoxCounts::check(c.boxes);
        EXPECT_EQ(result.passed, c.passed) << c.name;
        EXPECT_EQ(result.lastBoxOfGroup, c.lastBoxOfGroup) << c.name;
        EXPECT_EQ(result.messageKey, QString::fromLatin1(c.messageKey)) << c.name;
    }
}

} // namespace
