#include "pagerunner/SelectPaging.h"

#include <gtest/gtest.h>

namespace {

struct SwipeCase {
    int top;
    int perPage;
    int options;
    int currentPage;
    int pages;
    bool toLeft;
    int expected;
};

TEST(SelectPaging, SwipesMoveAPageAndWrap) {
    const SwipeCase cases[] = {
        {0, 4, 10, 1, 3, true, 4},  // page 1 forward: option 5
        {4, 4, 10, 2, 3, true, 8},  // page 2 forward: option 9
        {8, 4, 10, 3, 3, true, 4},  // the short last page forward goes back to option 5
        {0, 4, 10, 1, 3, false, 8}, // page 1 back: the last page, option 9
        {4, 4, 8, 2, 2, true, 0},   // full last page forward: option 1
        {0, 4, 8, 1, 2, false, 4},  // full pages back from the first: option 5
        {4, 4, 10, 2, 3, false, 0}, {0, 0, 10, 1, 1, true, 0}, // no page size: the top stays
    };
    for (const SwipeCase& c : cases)
        EXPECT_EQ(SelectPaging::topAfterSwipe(c.top, c.perPage, c.options, c.currentPage, c.pages, c.toLeft),
                  c.expected)
            << c.top << " " << c.options << " " << c.toLeft;
}

TEST(SelectPaging, TheCounterFollowsTheTopOption) {
    const struct {
        int top;
        int options;
        int expected;
    } cases[] = {{0, 10, 1}, {3, 10, 1}, {4, 10, 2}, {6, 10, 3}, {8, 10, 3}, {2, 6, 1}, {4, 8, 2}};
    for (const auto& c : cases)
        EXPECT_EQ(SelectPaging::pageOfTop(c.top, 4, c.options, (c.options + 3) / 4), c.expected) << c.top;
}

} // namespace
