#include "input/PageScrollFit.h"

#include <gtest/gtest.h>

#include <optional>
#include <ostream>

// The page scroll numbers on a 667-point portrait screen with a 20-point top offset and 30-point
// rows: content heights between the bars and the offsets that keep a focused input in sight.

namespace {

PageScrollMetrics portrait(float highestUI) {
    PageScrollMetrics m;
    m.screenHight = 667;
    m.ios7StartPos = 20;
    m.highestUI = highestUI;
    m.rowHeight = 30;
    return m;
}

struct ContentCase {
    const char* name;
    float highestUI;
    float header;
    float footer;
    bool keyboard;
    float expected;
};

void PrintTo(const ContentCase& c, std::ostream* os) {
    *os << c.name;
}

class RestoredContent : public ::testing::TestWithParam<ContentCase> {};

TEST_P(RestoredContent, FitsThePageBetweenItsBars) {
    const ContentCase& c = GetParam();
    PageScrollMetrics m = portrait(c.highestUI);
    m.hasHeaderPage = c.header > 0;
    m.hasFooterPage = c.footer > 0;
    m.mHeaderViewHeight = c.header;
    m.mFooterViewHeight = c.footer;
    m.keyboardShowed = c.keyboard;
    EXPECT_FLOAT_EQ(PageScrollFit::restoredContentHeight(m), c.expected);
}

INSTANTIATE_TEST_SUITE_P(
    Pages, RestoredContent,
    ::testing::Values(ContentCase{"ShortPage", 600, 0, 0, false, 597},
                      ContentCase{"NearlyFullPage", 660, 0, 0, false, 660},
                      ContentCase{"LongPage", 700, 0, 0, false, 697},
                      ContentCase{"BarsOfTwentyPointsKeepTheHeight", 600, 12, 8, false, 600},
                      ContentCase{"KeyboardBandAdded", 600, 0, 0, true, 597 + 216 + 60}),
    [](const ::testing::TestParamInfo<ContentCase>& info) { return std::string(info.param.name); });

TEST(PageScrollFit, TheKeyboardBandUsesTheReportedHeightOnceThereIsOne) {
    PageScrollMetrics m = portrait(600);
    EXPECT_FLOAT_EQ(PageScrollFit::keyboardBand(m), 276);
    m.mKeyBoardHeight = 300;
    EXPECT_FLOAT_EQ(PageScrollFit::keyboardBand(m), 360);
}

TEST(PageScrollFit, KeyboardContentHeightTakesTheLargerOfPageAndRoom) {
    PageScrollMetrics m = portrait(400);
    m.headerFrameHeight = 60;
    m.footerFrameHeight = 40;
    m.mFooterViewHeight = 40;
    EXPECT_FLOAT_EQ(PageScrollFit::keyboardContentHeight(m), 667 - 20 - 60 - 40 - 40);
    m.highestUI = 900;
    m.keyboardShowed = true;
    EXPECT_FLOAT_EQ(PageScrollFit::keyboardContentHeight(m), 900 + 276 - 40);
}

TEST(PageScrollFit, AnInputExactlyOnTheKeyboardLineIsScrolledAndOneAboveItIsNot) {
    const PageScrollMetrics m = portrait(600);
    // 667 - 276 = 391 is the line; one row of 30 points.
    EXPECT_EQ(PageScrollFit::keyboardOffset(m, 361, 1), std::optional<float>(0));
    EXPECT_EQ(PageScrollFit::keyboardOffset(m, 360.5, 1), std::nullopt);
    EXPECT_EQ(PageScrollFit::keyboardOffset(m, 400, 1), std::optional<float>(39));
    // Three size units make two rows.
    EXPECT_EQ(PageScrollFit::keyboardOffset(m, 400, 3), std::optional<float>(69));
}

struct WholeInputCase {
    const char* name;
    double top;
    int size;
    int rows;
    float contentTop;
    std::optional<float> keyboard; // the offset while the keyboard comes up
    float next;                    // the offset after a focus move with the keyboard up
};

void PrintTo(const WholeInputCase& c, std::ostream* os) {
    *os << c.name;
}

// Every row of a multi-line input, and the bars above the page, count: the input's whole lower edge
// stays above the keyboard band (and the keyboard itself after a focus move).
class WholeInputAboveKeyboard : public ::testing::TestWithParam<WholeInputCase> {};

TEST_P(WholeInputAboveKeyboard, LiftsTheInputsLowerEdge) {
    const WholeInputCase& c = GetParam();
    PageScrollMetrics m = portrait(900);
    m.mKeyBoardHeight = 216;
    m.keyboardShowed = true;
    m.contentTop = c.contentTop;
    EXPECT_EQ(PageScrollFit::keyboardOffset(m, c.top, c.size, c.rows), c.keyboard);
    const std::optional<ScrollOffset> next = PageScrollFit::nextInputOffset(m, c.top, c.size, c.rows);
    ASSERT_TRUE(next);
    EXPECT_TRUE(next->onGlobeView);
    EXPECT_FLOAT_EQ(next->y, c.next);
}

// The band is 216 + 60 = 276 points: its line is at 391, the keyboard's at 451.
INSTANTIATE_TEST_SUITE_P(
    Inputs, WholeInputAboveKeyboard,
    ::testing::Values(WholeInputCase{"OneRow", 450, 1, 1, 0, 89, 29},
                      WholeInputCase{"TwoRows", 450, 1, 2, 0, 119, 59},
                      WholeInputCase{"TwoRowsOfSizeThree", 450, 3, 2, 0, 179, 119},
                      WholeInputCase{"BelowAHeaderBar", 450, 1, 2, 80, 199, 139},
                      WholeInputCase{"AboveTheLineUntilTheHeaderBarCounts", 320, 1, 2, 80, 69, 9},
                      // Taller than the room between the header bar and the band: its top stays in
                      // sight, at the top of the page scroll view.
                      WholeInputCase{"TallerThanTheRoomKeepsItsTop", 20, 1, 12, 80, 20, 9}),
    [](const ::testing::TestParamInfo<WholeInputCase>& info) { return std::string(info.param.name); });

TEST(PageScrollFit, TheOpenCameraAddsAQuarterOfTheScreenRoundedDown) {
    PageScrollMetrics m = portrait(600);
    m.cameraOpen = true;
    EXPECT_EQ(PageScrollFit::keyboardOffset(m, 400, 1), std::optional<float>(39 + 166));
}

TEST(PageScrollFit, TheNextInputIsBroughtIntoSight) {
    PageScrollMetrics m = portrait(900);
    EXPECT_EQ(PageScrollFit::nextInputOffset(m, 300, 1), std::nullopt);
    // Cut by the screen edge: lifted by what is hidden.
    std::optional<ScrollOffset> offset = PageScrollFit::nextInputOffset(m, 650, 1);
    ASSERT_TRUE(offset);
    EXPECT_TRUE(offset->onGlobeView);
    EXPECT_FLOAT_EQ(offset->y, 13);
    // Wholly below the screen without a keyboard: the page's own view, one row past the edge.
    offset = PageScrollFit::nextInputOffset(m, 700, 1);
    ASSERT_TRUE(offset);
    EXPECT_FALSE(offset->onGlobeView);
    EXPECT_FLOAT_EQ(offset->y, 63);
    // The keyboard down with the height it last had: nothing covers the input.
    m.mKeyBoardHeight = 216;
    EXPECT_EQ(PageScrollFit::nextInputOffset(m, 500, 1), std::nullopt);
    // With the keyboard up, above it.
    m.keyboardShowed = true;
    offset = PageScrollFit::nextInputOffset(m, 500, 1);
    ASSERT_TRUE(offset);
    EXPECT_TRUE(offset->onGlobeView);
    EXPECT_FLOAT_EQ(offset->y, 79);
}

TEST(PageScrollFit, EditingBelowTheHeaderScrollsOnlyWhatTheKeyboardRuleLeaves) {
    PageScrollMetrics m = portrait(900);
    m.mHeaderViewHeight = 40;
    EXPECT_EQ(PageScrollFit::editingOffset(m, 640, 1), std::optional<float>(43));
    EXPECT_EQ(PageScrollFit::editingOffset(m, 600, 1), std::nullopt);
    EXPECT_EQ(PageScrollFit::editingOffset(m, 500, 1), std::nullopt);
}

} // namespace
