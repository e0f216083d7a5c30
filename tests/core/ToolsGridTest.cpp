/*
 * Checks how Tools turns a cell number and an adjustment code into coordinates and when a text
 * runs off the screen, both by a layout that has to be written into the shared Globe object before
 * each question.
 */
#include "core/Globe.h"
#include "core/Tools.h"

#include <gtest/gtest.h>

namespace {

struct Layout {
    float bitmap;
    float rowHeight;
    int halfRowMode;
};

struct Point {
    Layout layout;
    int cell;
    int adjust;
    double x;
    double y;
};

void apply(const Layout& layout) {
    Globe* globe = Globe::getInstall();
    globe->bitmap = layout.bitmap;
    globe->clospan_height = layout.rowHeight;
    globe->HalfRowMode = layout.halfRowMode;
}

TEST(ToolsGrid, PointsOnTheLayoutTables) {
    const Layout half{16, 40, 0};
    // Codes 1 to 9 add that many tenths of a cell width or a full row height; 129 to 137 subtract
    // code minus 128 tenths. Cell 3 with code 5 gives x = 2 * 16 + 0.5 * 16 = 40 and y = 2 * 20 +
    // 0.5 * 40 = 60. Modes 0 and 1 step by half rows, 2 and -1 by whole ones.
    const Point cases[] = {
        {half, 3, 5, 40, 60},     // 32 + 8; half rows: 40 + 20
        {half, 5, 130, 60.8, 72}, // 64 - 3.2; 80 - 8
        {{16, 40, 1}, 5, 130, 60.8, 72},
        {{16, 40, 2}, 5, 130, 60.8, 152}, // whole rows
        {{16, 40, -1}, 5, 0, 64, 160},
        {half, 1, 0, 0, 0},
        {half, 0, 0, 0, 0}, // column and row 0 count as 1
        {half, 0, 3, 4.8, 12},
        {half, 2, 9, 30.4, 56},
        {half, 2, 10, 16, 20}, // codes 10 to 127 and above 137 do nothing
        {half, 2, 128, 16, 20},
        {half, 2, 137, 16 - 14.4, 20 - 36},
        {half, 2, 138, 16, 20},
        {half, 2, -1, 16, 20},
        {{12.5, 25.3, 0}, 4, 0, 37, 37}, // only the cell part is truncated
        {{12.5, 25.3, 2}, 4, 1, 38.25, 75 + 2.53},
    };
    for (const Point& c : cases) {
        apply(c.layout);
        EXPECT_NEAR(Tools::getPointx(c.cell, c.adjust), c.x, 1e-4) << c.cell << " " << c.adjust;
        EXPECT_NEAR(Tools::getPointy(c.cell, c.adjust), c.y, 1e-4) << c.cell << " " << c.adjust;
    }
}

TEST(ToolsGrid, TextOutOfScreen) {
    Globe::getInstall()->screenWidth = 375;
    // On a width of 375, a text ending at 374.5 still fits and one ending at 374.6 does not.
    EXPECT_FALSE(Tools::isTextContentOutOfScreen(300, 74.5));
    EXPECT_TRUE(Tools::isTextContentOutOfScreen(300, 74.6));
    Globe::getInstall()->fontSize = 17;
    EXPECT_EQ(Tools::getTextContentWidth(QString()), 0);
    EXPECT_GT(Tools::getTextContentWidth(u"WWWW"_qs), Tools::getTextContentWidth(u"WW"_qs));
}

} // namespace
