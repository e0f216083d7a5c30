/*
 * Checks where headers, footers and body controls land on the page grid and which values they
 * leave in the shared globe(). A bar is as high as its row count times the row height and as wide
 * as the screen; the header hangs below the status bar and the footer ends at the bottom edge.
 * Building a bar with a valid layout number also switches the shared grid, so the order in which
 * controls are built matters. The parameterized test runs all this over both table sets and both
 * screen directions.
 */
#include "ControlsFixture.h"

#include "controls/Button.h"
#include "controls/FooterView.h"
#include "controls/HeaderView.h"
#include "controls/Text.h"

namespace {

class Bars : public ControlsTest {
protected:
    void SetUp() override {
        ControlsTest::SetUp();
        // Cells are 16 points wide and rows 30 points high, which the expected numbers below rely
        // on.
        useGrid({16, 30, 12});
        globe()->ios7StartPos = 20;
    }
};

TEST_F(Bars, HeaderStartsBelowTheStatusBarAndSpansTheScreen) {
    HeaderView header(subPage(QStringLiteral("HEAD"), 1, 20, 2), &window);
    // Two rows of 30 give the height 60. The 20 columns asked for would be 320 points, but a
    // header takes the full 375.
    EXPECT_EQ(header.geometry(), QRect(0, 20, 375, 60));
    EXPECT_EQ(header.contentSize(), QSizeF(375, 60));
    EXPECT_FLOAT_EQ(globe()->mHeaderViewHeight, 60);
}

TEST_F(Bars, FooterSitsOnTheBottomOfTheScreen) {
    FooterView footer(subPage(QStringLiteral("FOOT"), 1, 20, 1), &window);
    EXPECT_EQ(footer.geometry(), QRect(0, 667 - 30, 375, 30));
    EXPECT_FLOAT_EQ(globe()->mFooterViewHeight, 30);
}

TEST_F(Bars, LayoutNumberOutsideTheTablesKeepsTheGrid) {
    useTables(phoneTables());
    // Layout numbers count from 1, so 0 falls below the tables and 5 beyond them. The grid of
    // SetUp then stays in force: two rows of 30 and a cell of 16.
    for (int layout : {0, 5}) {
        HeaderView header(subPage(QStringLiteral("HEAD"), layout, 20, 2), &window);
        EXPECT_EQ(header.height(), 60) << layout;
        EXPECT_FLOAT_EQ(globe()->bitmap, 16);
    }
}

TEST_F(Bars, ControlsBuiltIntoAHeaderRaiseItsExtent) {
    HeaderView header(subPage(QStringLiteral("HEAD"), 1, 20, 2), &window);
    // While this flag is set, a new control's lower edge counts for the header. Row numbers move
    // in half rows: row 3 starts at (3 - 1) / 2 * 30 = 30, and one row of height brings the edge
    // to 60.
    globe()->isHeaderSubView = true;
    Button control(button(1, 3, 4, 1, QStringLiteral("Back")), header.contentView());
    EXPECT_FLOAT_EQ(globe()->headerHighestUI, 60);
    EXPECT_FLOAT_EQ(globe()->highestUI, 60);
    EXPECT_FLOAT_EQ(globe()->footerHighestUI, 0);
}

TEST_F(Bars, BackgroundFromTheSubPage) {
    writePicture(QStringLiteral("bar.png"), Qt::red);
    auto entity = subPage(QStringLiteral("HEAD"), 1, 20, 2);
    HeaderView header(entity, &window);

    header.setBackground(Qt::green);
    header.setHeaderViewBg();
    EXPECT_EQ(header.background().color(), QColor(Qt::green)) << "no bgColor leaves it";

    // The header still holds this entity, so a change made here takes effect at the next
    // setHeaderViewBg call.
    entity->bgColor = QStringLiteral("#0000ff");
    header.setHeaderViewBg();
    EXPECT_EQ(header.background().color(), QColor(Qt::blue));

    // Empty differs from unset: it makes the background transparent, as does a text that names
    // neither a colour nor a picture.
    entity->bgColor = QStringLiteral("");
    header.setHeaderViewBg();
    EXPECT_EQ(header.background().color().alpha(), 0);

    entity->bgColor = QStringLiteral("nonsense");
    header.setHeaderViewBg();
    EXPECT_EQ(header.background().color().alpha(), 0);

    entity->bgColor = QStringLiteral("bar.png");
    header.setHeaderViewBg();
    // The picture becomes a texture of the bar's own size.
    EXPECT_EQ(header.background().texture().size(), QSize(375, 60));
    EXPECT_EQ(header.background().texture().toImage().pixelColor(10, 10), QColor(Qt::red));
}

// A page with a two-row header of layout 2, a text and a button in the body on layout 1, and a
// one-row footer of layout 3, for both layout tables and both screen directions.
struct PageCase {
    LayoutTables tables;
    ScreenSize screen;
};

class PageOnGrid : public ControlsTest, public ::testing::WithParamInterface<PageCase> {};

TEST_P(PageOnGrid, BarsAndBodyStandOnTheirLayouts) {
    const PageCase& page = GetParam();
    useScreen(page.screen);
    useTables(page.tables);
    // Only the upright screen has a status bar to keep clear of; in landscape the header starts at
    // 0.
    globe()->ios7StartPos = page.screen.width < page.screen.height ? 20 : 0;
    const auto entry = [](const QVariantList& table, int index) { return table.at(index).toDouble(); };

    HeaderView header(subPage(QStringLiteral("HEAD"), 2, 20, 2), &window);
    // Layout 2 is found at index 1, since the tables are indexed from 0.
    const double headerRow = entry(page.tables.rowHeights, 1);
    EXPECT_EQ(header.geometry(), QRectF(0, globe()->ios7StartPos, page.screen.width, 2 * headerRow).toRect());
    EXPECT_FLOAT_EQ(globe()->fontSize, entry(page.tables.fontSizes, 1));

    FooterView footer(subPage(QStringLiteral("FOOT"), 3, 20, 1), &window);
    const double footerRow = entry(page.tables.rowHeights, 2);
    EXPECT_EQ(footer.geometry(),
              QRectF(0, page.screen.height - footerRow, page.screen.width, footerRow).toRect());

    const double cell = entry(page.tables.bitmaps, 0);
    const double row = entry(page.tables.rowHeights, 0);
    // Each bar has switched the shared grid to its own layout, the footer last, so layout 1 is put
    // back by hand before the body is built.
    globe()->bitmap = cell;
    globe()->clospan_height = row;
    globe()->fontSize = entry(page.tables.fontSizes, 0);
    Text label(text(2, 3, 6, 1, QStringLiteral("Item")), &window);
    // Column 2 lies one cell in and row 3 one full row down. The position is cut to whole points
    // first, while the size keeps its fraction until the final rounding.
    EXPECT_EQ(label.geometry(), QRectF(std::trunc(cell), std::trunc(row), 6 * cell, row).toRect());
    Button action(button(9, 5, 6, 2, QStringLiteral("OK")), &window);
    const double x = std::trunc(8 * cell);
    // A button that would cross the right edge is cut there. With a cell of 30 on a screen 375
    // wide, x would be 240 and the width 180 would shrink to 135.
    const double cutWidth = std::min(6 * cell, page.screen.width - x);
    EXPECT_EQ(action.geometry(), QRectF(x, std::trunc(2 * row), cutWidth, 2 * row).toRect());
    EXPECT_FLOAT_EQ(globe()->highestUI, static_cast<float>(std::trunc(2 * row) + 2 * row));
}

INSTANTIATE_TEST_SUITE_P(TablesAndDirections, PageOnGrid,
                         ::testing::Values(PageCase{phoneTables(), portrait},
                                           PageCase{phoneTables(), landscape},
                                           PageCase{padTables(), portrait}, PageCase{padTables(), landscape}),
                         [](const ::testing::TestParamInfo<PageCase>& info) {
                             // GoogleTest needs a distinct name for each case, so the table name
                             // is joined with the direction.
                             return std::string(info.param.tables.name) +
                                    (info.param.screen.width < info.param.screen.height ? "Portrait"
                                                                                        : "Landscape");
                         });

} // namespace
