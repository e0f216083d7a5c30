/*
 * Checks the geometry that tells tablets from phones and scales cell widths to a screen's width.
 */
#include "core/ScreenLayout.h"

#include <gtest/gtest.h>

namespace {

void expectCells(const QVariantList& cells, const QList<double>& expected) {
    // Stops before the loop if the sizes differ, since the index runs over both lists.
    ASSERT_EQ(cells.size(), expected.size());
    for (qsizetype i = 0; i < cells.size(); ++i)
        EXPECT_NEAR(cells[i].toDouble(), expected[i], 1e-9) << i;
}

TEST(ScreenLayout, ATabletHasAShorterSideOfAtLeast600) {
    EXPECT_FALSE(ScreenLayout::isTablet({375, 667}));
    EXPECT_FALSE(ScreenLayout::isTablet({667, 375}));
    EXPECT_FALSE(ScreenLayout::isTablet({320, 480}));
    EXPECT_TRUE(ScreenLayout::isTablet({1280, 800}));
    EXPECT_TRUE(ScreenLayout::isTablet({800, 1280}));
    // The limit itself counts as a tablet.
    EXPECT_TRUE(ScreenLayout::isTablet({600, 600}));
}

// The tables hold the cells of the reference screens: 20, 26.7, 32 and 40 columns on 375 points
// (a phone) and on 768 points (a tablet); any width keeps those columns.
TEST(ScreenLayout, CellWidthsKeepTheColumnsOfTheReferenceScreen) {
    const QVariantList phone{18.75, 14.0625, 11.71875, 9.375};
    const QVariantList tablet{38.4, 28.8, 24, 19.2};
    expectCells(ScreenLayout::cellWidthsFor(phone, false, 375), {18.75, 14.0625, 11.71875, 9.375});
    expectCells(ScreenLayout::cellWidthsFor(tablet, true, 768), {38.4, 28.8, 24, 19.2});
    // Widths grow in proportion: 18.75 * 320 / 375 is 16, still 20 columns, and 38.4 * 1280 / 768
    // in the next line is 64.
    expectCells(ScreenLayout::cellWidthsFor(phone, false, 320), {16, 12, 10, 8});
    expectCells(ScreenLayout::cellWidthsFor(tablet, true, 1280), {64, 48, 40, 32});
    expectCells(ScreenLayout::cellWidthsFor(tablet, true, 800), {40, 30, 25, 20});
    // An empty table gives an empty result.
    EXPECT_TRUE(ScreenLayout::cellWidthsFor({}, true, 800).isEmpty());
}

} // namespace
