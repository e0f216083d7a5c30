/*
 * Builds page streams, decodes them and checks how grids, their cell regions and the entities
 * nested in regions come out. The page start takes index 0 of the decoded array, so content begins
 * at index 1, and an end mark adds a last entry. Grids and regions stand side by side in that
 * array; a region is also listed in the cellArray of the grid before it, while entities inside a
 * region appear in its cellComArray and not in the page. The tests run once per version in the
 * list of parameters.
 */
#include "DecodeFixture.h"

#include "pagelink/ButtonEntity.h"
#include "pagelink/GridCellsEntity.h"
#include "pagelink/GridEntity.h"
#include "pagelink/InputEntity.h"
#include "pagelink/SubXmlEntity.h"
#include "pagelink/TextEntity.h"

class GridTest : public DecodeFixture, public ::testing::TestWithParam<int> {
protected:
    // The version has to be set before a page is built or decoded, because the layout of a grid
    // depends on it.
    void SetUp() override { useVersion(GetParam()); }

    static GridEntity grid() {
        GridEntity e;
        e.point_x = 1;
        e.point_y = 2;
        e.cellwidth = 4;
        e.cellheight = 2;
        e.editable = 2;
        e.cols = 6;
        e.rows = 3;
        e.border = 2;
        e.width = 24;
        e.height = 6;
        e.adjustx = 1;
        // Sent as one byte; above 127, so reading it as a signed value would give -125 instead of
        // 131.
        e.adjusty = 131;
        e.param = QStringLiteral("table");
        e.bordercolor = QStringLiteral("#123456");
        e.bgColor = QStringLiteral("#eeeeee");
        e.fgColor = QStringLiteral("#333333");
        e.size = 2;
        e.GridEntityId = QStringLiteral("g1");
        e.position = 3;
        e.fontSize = 4;
        return e;
    }
    static GridCellsEntity region(int x2, int y2) {
        GridCellsEntity e;
        e.x1 = 2;
        e.y1 = 1;
        e.x2 = x2;
        e.y2 = y2;
        e.bgColor = QStringLiteral("#ff0000");
        e.fgColor = QStringLiteral("#00ff00");
        // The line feed is there to be dropped: the decoded value is "a:b;c:d".
        e.value = QStringLiteral("a:b\n;c:d");
        e.property = QStringLiteral("5");
        e.GridCellsEntityId = QStringLiteral("c1");
        return e;
    }
};

// 14 and 15 lie below the step at 17, where a grid gains the position and fontSize bytes; 17 and
// 20 have them.
INSTANTIATE_TEST_SUITE_P(Versions, GridTest, ::testing::Values(14, 15, 17, 20));

TEST_P(GridTest, GridFields) {
    PageStreamBuilder builder = page();
    builder.add(grid()).add(endMark());
    PageArray decoded = decode(builder);
    ASSERT_EQ(decoded.size(), 3);
    expectEndMark(decoded);
    auto g = at<GridEntity>(decoded, 1);
    ASSERT_TRUE(g);
    EXPECT_EQ(g->point_x, 1);
    EXPECT_EQ(g->point_y, 2);
    EXPECT_EQ(g->cellwidth, 4);
    EXPECT_EQ(g->cellheight, 2);
    EXPECT_EQ(g->editable, 2);
    EXPECT_EQ(g->cols, 6);
    EXPECT_EQ(g->rows, 3);
    EXPECT_EQ(g->border, 2);
    EXPECT_EQ(g->width, 24);
    EXPECT_EQ(g->height, 6);
    EXPECT_EQ(g->adjustx, 1);
    EXPECT_EQ(g->adjusty, 131);
    EXPECT_EQ(g->param, QStringLiteral("table"));
    EXPECT_EQ(g->bordercolor, QStringLiteral("#123456"));
    EXPECT_EQ(g->bgColor, QStringLiteral("#eeeeee"));
    EXPECT_EQ(g->fgColor, QStringLiteral("#333333"));
    EXPECT_EQ(g->size, 2);
    EXPECT_EQ(g->GridEntityId, QStringLiteral("g1"));
    EXPECT_EQ(g->position, GetParam() >= 17 ? 3 : 0);
    EXPECT_EQ(g->fontSize, GetParam() >= 17 ? 4 : 0);
    // Compares pointers: the decoder's grid list shares the very object that stands in the page.
    EXPECT_EQ(decoder.gridArray().value(0), g);
}

TEST_P(GridTest, ZeroBytesAndUnreadableColoursTakeDefaults) {
    useCodePage(QStringLiteral("932"));
    // 0x82 opens a two-byte character in code page 932 and 0xff cannot complete it, so the text
    // fails to convert.
    const QByteArray invalid("\x82\xff", 2);
    PageStreamBuilder builder = page();
    // Kind 39 is a grid. The 12 zero bytes cover point_x to adjusty, then come param, the three
    // colours, size and the id, in the order grid() sets them.
    builder.byte(39).skip(12).text("").rawText(invalid).rawText(invalid).rawText(invalid).byte(0).text("");
    if (GetParam() >= 17)
        builder.skip(2);
    builder.byte(42).skip(7).rawText(invalid).rawText(invalid).rawText(invalid).text("").text("").skip(3);
    builder.closeRegion().add(endMark());
    PageArray decoded = decode(builder);
    ASSERT_EQ(decoded.size(), 4);
    expectEndMark(decoded);
    auto g = at<GridEntity>(decoded, 1);
    EXPECT_EQ(g->cellwidth, 5);
    EXPECT_EQ(g->cellheight, 1);
    EXPECT_EQ(g->editable, 1);
    EXPECT_EQ(g->cols, 16);
    EXPECT_EQ(g->rows, 16);
    EXPECT_EQ(g->border, 1);
    EXPECT_EQ(g->bordercolor, QStringLiteral("#000000"));
    EXPECT_EQ(g->bgColor, QStringLiteral("#ffffff"));
    EXPECT_EQ(g->fgColor, QStringLiteral("#000000"));
    auto cells = at<GridCellsEntity>(decoded, 2);
    EXPECT_EQ(cells->x1, 1);
    EXPECT_EQ(cells->y1, 1);
    // The region's zero end column and row become the grid's cols and rows, which are themselves
    // the default 16 here.
    EXPECT_EQ(cells->x2, 16);
    EXPECT_EQ(cells->y2, 16);
    EXPECT_EQ(cells->cellwidth, 5);
    EXPECT_EQ(cells->cellheight, 1);
    EXPECT_EQ(cells->editable, 1);
    EXPECT_EQ(cells->bgColor, QStringLiteral("#ffffff"));
    EXPECT_EQ(cells->fgColor, QStringLiteral("#000000"));
    // Unlike a colour, a value that cannot be converted has no default and shows question marks.
    EXPECT_EQ(cells->value, QStringLiteral("????"));
}

TEST_P(GridTest, RegionsTakeTheLastGridsMeasures) {
    GridEntity wide = grid();
    wide.cols = 16;
    wide.rows = 16;
    PageStreamBuilder builder = page();
    // The two grids differ in size, so the limits show which one a region used: 20 is cut to 16
    // columns under the first, and 9 to 3 rows under the second, where the first grid would have
    // let 9 stand.
    builder.add(wide).add(region(20, 0)).closeRegion().add(grid()).add(region(5, 9)).closeRegion();
    builder.add(endMark());
    PageArray decoded = decode(builder);
    ASSERT_EQ(decoded.size(), 6);
    expectEndMark(decoded);

    auto first = at<GridCellsEntity>(decoded, 2);
    EXPECT_EQ(first->x1, 2);
    EXPECT_EQ(first->x2, 16) << "past the last column";
    EXPECT_EQ(first->y2, 16) << "0 is the last row";
    EXPECT_EQ(first->cellwidth, 4);
    EXPECT_EQ(first->cellheight, 2);
    EXPECT_EQ(first->editable, 2);
    EXPECT_EQ(first->bgColor, QStringLiteral("#ff0000"));
    EXPECT_EQ(first->value, QStringLiteral("a:b;c:d")) << "line feeds are removed";
    EXPECT_EQ(first->property, QStringLiteral("5"));
    EXPECT_EQ(first->GridCellsEntityId, QStringLiteral("c1"));
    EXPECT_TRUE(first->cellComArray.isEmpty());
    EXPECT_EQ(at<GridEntity>(decoded, 1)->cellArray, QList{first});

    auto second = at<GridCellsEntity>(decoded, 4);
    EXPECT_EQ(second->x2, 5);
    EXPECT_EQ(second->y2, 3);
    EXPECT_EQ(at<GridEntity>(decoded, 3)->cellArray, QList{second});
}

TEST_P(GridTest, NestedEntitiesStandOnlyInTheirRegion) {
    TextEntity label;
    label.value = QStringLiteral("label");
    InputEntity field;
    field.param = QStringLiteral("qty");
    PageStreamBuilder builder = page();
    builder.add(grid()).add(region(3, 1)).add(label).add(field).closeRegion();
    // Byte 10 stands where closeRegion() would. It ends the region without an entry of its own,
    // and the end mark after it is still read as part of the page.
    builder.add(region(6, 3)).add(ButtonEntity()).byte(10).add(endMark());
    PageArray decoded = decode(builder);
    ASSERT_EQ(decoded.size(), 5);
    expectEndMark(decoded);

    auto first = at<GridCellsEntity>(decoded, 2);
    ASSERT_EQ(first->cellComArray.size(), 2);
    EXPECT_EQ(std::dynamic_pointer_cast<TextEntity>(first->cellComArray[0])->value, QStringLiteral("label"));
    EXPECT_EQ(std::dynamic_pointer_cast<InputEntity>(first->cellComArray[1])->param, QStringLiteral("qty"));
    auto second = at<GridCellsEntity>(decoded, 3);
    ASSERT_EQ(second->cellComArray.size(), 1) << "a kind byte that names nothing closes the region";
    EXPECT_TRUE(std::dynamic_pointer_cast<ButtonEntity>(second->cellComArray[0]));
    EXPECT_EQ(at<GridEntity>(decoded, 1)->cellArray.size(), 2);
}

TEST_P(GridTest, RegionWithoutGridHasNoGridDefaults) {
    PageStreamBuilder builder = page();
    // With no grid before it the region has no columns to reach into: x2 is sent as 5 and decodes
    // to 0. The cell size stays 0 too, while editable still gets its default of 1.
    builder.add(region(5, 5)).closeRegion().add(endMark());
    PageArray decoded = decode(builder);
    ASSERT_EQ(decoded.size(), 3);
    auto cells = at<GridCellsEntity>(decoded, 1);
    EXPECT_EQ(cells->x2, 0);
    EXPECT_EQ(cells->cellwidth, 0);
    EXPECT_EQ(cells->editable, 1);
}

TEST_P(GridTest, SubPageInARegionTakesNothingAfterTheRegion) {
    SubXmlEntity nested;
    nested.name = QStringLiteral("POP");
    TextEntity after;
    after.value = QStringLiteral("after");
    std::weak_ptr<Component> held;
    {
        PageStreamBuilder builder = page();
        // The text follows the closed region, so it has to land in the outer page at index 3 and
        // not in the sub-page, although that was opened last.
        builder.add(grid()).add(region(2, 2)).add(nested).closeRegion().add(after);
        PageArray decoded = decode(builder);
        ASSERT_EQ(decoded.size(), 4);
        EXPECT_EQ(at<TextEntity>(decoded, 3)->value, QStringLiteral("after"));
        held = decoded.value(2);
        EXPECT_TRUE(
            std::dynamic_pointer_cast<SubXmlEntity>(at<GridCellsEntity>(decoded, 2)->cellComArray.value(0)));
        // Decoding another page makes the decoder let go of the first one. The end of the scope
        // then drops the test's own pointers, and a shared_ptr cycle between region and sub-page
        // would be the thing left to keep the region alive.
        decode(page());
    }
    EXPECT_TRUE(held.expired()) << "the region and its sub-page are freed with the page";
}
