/*
 * Builds Grid controls from entities and checks their slots, sizes, alignment, focus movement and
 * scrolling. An entity starts from the defaults in grid(), and regions put in its cellArray before
 * construction override ranges of slots. Entity coordinates count from 1 with x as the column,
 * whereas dataArray and cellAt() count from 0 with the row first. Expected sizes rest on a unit of
 * 16 points across and 40 down. Focus and layout changes are polled for, because they may settle
 * only through the event loop.
 */
#include "ControlsFixture.h"
#include "ScrollIndicatorCheck.h"

#include "controls/Grid.h"
#include "controls/GridCell.h"
#include "controls/ScrollView.h"
#include "core/NotificationCenter.h"
#include "pagelink/ButtonEntity.h"
#include "pagelink/GridEntity.h"
#include "platform/KeyboardNotifications.h"

#include <QKeyEvent>
#include <QLineEdit>
#include <QScrollArea>
#include <QScrollBar>
#include <QTableView>

namespace {

class Grids : public ControlsTest {
protected:
    // The defaults give cells 80 points wide and 40 high, placed at the parent's origin because
    // point 1,1 maps to 0,0. An editable value of 2 lets slots take typing.
    static std::shared_ptr<GridEntity> grid(int rows, int cols, int cellwidth = 5, int cellheight = 1) {
        auto e = std::make_shared<GridEntity>();
        e->rows = rows;
        e->cols = cols;
        e->cellwidth = cellwidth;
        e->cellheight = cellheight;
        e->point_x = 1;
        e->point_y = 1;
        e->size = 1;
        e->editable = 2;
        e->param = QStringLiteral("g");
        return e;
    }

    static std::shared_ptr<GridCellsEntity> region(int x1, int y1, int x2, int y2,
                                                   const QString& value = {}) {
        auto r = std::make_shared<GridCellsEntity>();
        r->x1 = x1;
        r->y1 = y1;
        r->x2 = x2;
        r->y2 = y2;
        r->value = value;
        r->editable = 2;
        return r;
    }

    void SetUp() override {
        ControlsTest::SetUp();
        // Extents only rise, so a larger starting value would hide the edge that a test's own grid
        // reports.
        globe()->highestUI = 0;
        globe()->widthestUI = 0;
    }

    // The window is the Qt parent and deletes the grid, so tests that build several in a loop need
    // no cleanup.
    Grid* build(const std::shared_ptr<GridEntity>& e) { return new Grid(e, &window); }

    static QLineEdit* field(const Grid& g, int row, int column) {
        return qobject_cast<QLineEdit*>(g.dataArray[row][column]->textField.data());
    }

    static QStringList texts(const Grid& g) {
        QStringList out;
        for (const auto& row : g.dataArray)
            for (const auto& slot : row) {
                auto* f = qobject_cast<QLineEdit*>(slot->textField.data());
                out << (f ? f->text() : QStringLiteral("<none>"));
            }
        return out;
    }
};

TEST_F(Grids, PlainGridHasEmptyCentredSlotsAndItsContentSize) {
    Grid* g = build(grid(3, 2));
    ASSERT_EQ(g->dataArray.size(), 3);
    EXPECT_EQ(texts(*g), QStringList(6, QString()));
    EXPECT_EQ(field(*g, 2, 1)->alignment(), Qt::AlignCenter);
    EXPECT_EQ(g->contentSizeInPoints(), QSize(10 * 16, 3 * 40));
    EXPECT_EQ(g->geometry(), QRect(0, 0, 160, 120));
    EXPECT_EQ(g->allInputArray.size(), 6);
    EXPECT_EQ(g->collectionView->model()->rowCount(), 3);
    EXPECT_EQ(g->collectionView->model()->columnCount(), 2);
    ASSERT_NE(g->cellAt(1, 1), nullptr);
    EXPECT_EQ(g->cellAt(1, 1)->content(), field(*g, 1, 1));
    EXPECT_EQ(g->cellAt(3, 0), nullptr);
    EXPECT_FLOAT_EQ(globe()->highestUI, 120);
}

TEST_F(Grids, FullRowAndFullColumnRegionsSizeOnlyTheirLine) {
    auto e = grid(3, 2);
    // Spans both columns of row 2, so its height applies to the whole row: 1 + 2 + 1 units make 4
    // * 40 = 160 points.
    auto row = region(1, 2, 2, 2);
    row->cellheight = 2;
    // Covers all three rows of column 1, which widens only that column, to 8 * 16 = 128 points.
    auto column = region(1, 1, 1, 3);
    column->cellwidth = 8;
    e->cellArray = {row, column};
    Grid* g = build(e);
    EXPECT_EQ(g->dataArray[1][0]->cellheight, 2);
    EXPECT_EQ(g->dataArray[1][1]->cellheight, 2);
    EXPECT_EQ(g->dataArray[0][1]->cellheight, 1);
    EXPECT_EQ(g->dataArray[0][0]->cellwidth, 8);
    EXPECT_EQ(g->dataArray[0][1]->cellwidth, 5);
    EXPECT_EQ(g->contentSizeInPoints(), QSize((8 + 5) * 16, 4 * 40));
    EXPECT_EQ(g->collectionView->rowHeight(1), 80);
    EXPECT_EQ(g->collectionView->columnWidth(0), 128);
}

// Semicolons part rows and colons part columns. Pieces beyond the region are dropped, as with c
// and f in the fourth case, and slots without a piece stay empty. A region reaching past the grid
// is clipped, so z lands in the last slot, but one starting at 0 is ignored entirely.
TEST_F(Grids, RegionValuesFillRowsAndColumns) {
    const struct {
        int x1, y1, x2, y2;
        const char* value;
        QStringList texts;
    } cases[] = {
        {1, 1, 2, 2, "a:b;c:d", {"a", "b", "c", "d"}}, {1, 1, 1, 2, "x;y", {"x", "", "y", ""}},
        {1, 1, 2, 1, "x;y", {"x", "", "", ""}},        {1, 1, 2, 2, "a:b:c;d:e;f", {"a", "b", "d", "e"}},
        {2, 2, 5, 9, "z", {"", "", "", "z"}},          {0, 0, 1, 1, "q", {"", "", "", ""}},
    };
    for (const auto& c : cases) {
        auto e = grid(2, 2);
        e->cellArray = {region(c.x1, c.y1, c.x2, c.y2, QString::fromUtf8(c.value))};
        EXPECT_EQ(texts(*build(e)), c.texts) << c.value;
    }
}

TEST_F(Grids, AnEmptyValueKeepsTheSlotsText) {
    auto e = grid(1, 2);
    // Regions apply in array order: the second one's leading empty piece leaves a in place, while
    // c replaces b.
    e->cellArray = {region(1, 1, 2, 1, QStringLiteral("a:b")), region(1, 1, 2, 1, QStringLiteral(":c"))};
    EXPECT_EQ(texts(*build(e)), (QStringList{"a", "c"}));
}

// The property is a decimal number read as four bits, where the pairs 00, 01 and 11 mean near
// edge, centre and far edge. A nonzero position overrides it with a different coding: 15 gives the
// centre, and 6, binary 0110, gives top from its vertical pair 01 and right from its horizontal
// pair 10.
TEST_F(Grids, AlignmentFromPropertyAndPosition) {
    const struct {
        const char* property;
        int position;
        Qt::Alignment alignment;
    } cases[] = {
        {"15", 0, Qt::AlignRight | Qt::AlignBottom},
        {"0", 0, Qt::AlignLeft | Qt::AlignTop},
        {"5", 0, Qt::AlignCenter},
        {"15", 6, Qt::AlignRight | Qt::AlignTop},
        {"0", 15, Qt::AlignCenter},
    };
    for (const auto& c : cases) {
        auto e = grid(1, 1);
        e->position = c.position;
        auto r = region(1, 1, 1, 1, QStringLiteral("v"));
        r->property = QString::fromUtf8(c.property);
        e->cellArray = {r};
        EXPECT_EQ(field(*build(e), 0, 0)->alignment(), c.alignment) << c.property << " " << c.position;
    }
    EXPECT_EQ(Grid::convertBinarySystemFromDecimalSystem(QStringLiteral("5")), QStringLiteral("0101"));
    EXPECT_EQ(Grid::convertBinarySystemFromDecimalSystem(QStringLiteral("31")), QStringLiteral("1111"));
}

TEST_F(Grids, NestedEntityTurnsTheSlotIntoAHolder) {
    auto e = grid(1, 3);
    auto r = region(2, 1, 2, 1);
    auto first = std::make_shared<ButtonEntity>();
    auto last = std::make_shared<ButtonEntity>();
    last->point_x = 7;
    last->point_y = 4;
    // Of several nested entities the last one wins, and its own position of 7,4 is reset to 1,1,
    // the origin within the slot.
    r->cellComArray = {first, last};
    e->cellArray = {region(1, 1, 3, 1, QStringLiteral("1:2:3")), r};
    Grid* g = build(e);
    EXPECT_EQ(g->dataArray[0][1]->subGridComponent, last);
    EXPECT_EQ(last->point_x, 1);
    EXPECT_EQ(last->point_y, 1);
    EXPECT_EQ(g->dataArray[0][1]->textField, nullptr);
    EXPECT_EQ(g->allInputArray.size(), 2);
    // The text region also covered the middle slot, but the nested control took the place of its
    // field, leaving an empty piece between the colons.
    EXPECT_EQ(g->valueText(), QStringLiteral("1::3"));
}

TEST_F(Grids, ValueTextJoinsRowsAndColumnsEncoded) {
    auto e = grid(2, 2);
    e->cellArray = {region(1, 1, 2, 2, QStringLiteral("1:2;3:4"))};
    Grid* g = build(e);
    EXPECT_EQ(g->valueText(), QStringLiteral("1:2;3:4"));
    field(*g, 0, 0)->setText(QStringLiteral("a b&c"));
    // Only the slot texts are percent-encoded; the separators stay raw so that rows and columns
    // can still be told apart.
    EXPECT_EQ(g->valueText(), QStringLiteral("a%20b%26c:2;3:4"));
}

TEST_F(Grids, OnlyEditableSlotsTakeTypingAndDoneMovesOn) {
    showActive();
    auto e = grid(1, 3);
    auto readOnly = region(2, 1, 2, 1, QStringLiteral("ro"));
    readOnly->editable = 0;
    e->cellArray = {readOnly};
    Grid* g = build(e);
    g->show();
    QLineEdit* a = field(*g, 0, 0);
    QLineEdit* b = field(*g, 0, 1);
    QLineEdit* c = field(*g, 0, 2);
    EXPECT_TRUE(b->isReadOnly());
    EXPECT_FALSE(a->isReadOnly());
    a->setFocus();
    ASSERT_TRUE(waitUntil([&] { return a->hasFocus(); }));
    EXPECT_TRUE(g->textFieldShouldReturn(a));
    EXPECT_TRUE(waitUntil([&] { return c->hasFocus(); }));
    // No editable slot follows, so done gives up the focus instead of wrapping round to the first.
    g->textFieldShouldReturn(c);
    EXPECT_TRUE(waitUntil([&] { return !c->hasFocus(); }));
}

TEST_F(Grids, TabGoesFromSlotToSlotPastReadOnlyOnesAndShiftTabBack) {
    showActive();
    auto e = grid(2, 2);
    auto readOnly = region(2, 1, 2, 1, QStringLiteral("ro"));
    readOnly->editable = 0;
    e->cellArray = {readOnly};
    Grid* g = build(e);
    g->show();
    // The Tab event carries a tab character as its text, so the loop at the end can show that no
    // field took it as typing.
    const auto press = [](QWidget* to, int key, Qt::KeyboardModifiers modifiers) {
        QKeyEvent event(QEvent::KeyPress, key, modifiers,
                        key == Qt::Key_Tab ? QStringLiteral("\t") : QString());
        QCoreApplication::sendEvent(to, &event);
        return event.isAccepted();
    };
    QLineEdit* first = field(*g, 0, 0);
    QLineEdit* below = field(*g, 1, 0);
    QLineEdit* last = field(*g, 1, 1);
    first->setFocus();
    ASSERT_TRUE(waitUntil([&] { return first->hasFocus(); }));
    EXPECT_TRUE(press(first, Qt::Key_Tab, Qt::NoModifier));
    EXPECT_TRUE(waitUntil([&] { return below->hasFocus(); }));
    press(below, Qt::Key_Tab, Qt::NoModifier);
    EXPECT_TRUE(waitUntil([&] { return last->hasFocus(); }));
    // On the last slot Tab stays put, unlike done, which drops the focus.
    press(last, Qt::Key_Tab, Qt::NoModifier);
    EXPECT_TRUE(last->hasFocus());
    press(last, Qt::Key_Backtab, Qt::ShiftModifier);
    EXPECT_TRUE(waitUntil([&] { return below->hasFocus(); }));
    press(below, Qt::Key_Backtab, Qt::ShiftModifier);
    EXPECT_TRUE(waitUntil([&] { return first->hasFocus(); }));
    for (QLineEdit* slot : {first, below, last})
        EXPECT_FALSE(slot->text().contains(QLatin1Char('\t')));
}

// Nested controls go into an item before the table has laid it out; once it has, what the item
// holds covers the whole item, however much wider than a fresh widget it is.
TEST_F(Grids, WhatAnItemHoldsCoversItOnceTheTableLaysItOut) {
    Grid* g = build(grid(1, 2, 12, 2));
    GridCell* cell = g->cellAt(0, 1);
    ASSERT_NE(cell, nullptr);
    auto* holder = new QWidget;
    cell->setContent(holder);
    window.show();
    // The column is 12 * 16 = 192 points wide; reaching that width shows that the table has laid
    // the cell out.
    ASSERT_TRUE(waitUntil([&] { return cell->width() == 12 * 16; }));
    EXPECT_EQ(holder->geometry(), cell->rect());
}

TEST_F(Grids, RequestedWidthIsCutAtTheScreenEdge) {
    auto e = grid(1, 1, 30);
    e->width = 24;
    e->point_x = 2;
    // 24 cells of 16 points from x 16 end at 400, 25 beyond the 375-point screen.
    Grid* g = build(e);
    EXPECT_EQ(g->geometry(), QRect(16, 0, 375 - 16, 40));
    // The extents record the requested right edge, not the one cut at the screen.
    EXPECT_FLOAT_EQ(globe()->widthestUI, 400);
}

// A grid smaller than its slots shows where it stands as a phone's scroll view does.
TEST_F(Grids, AGridThatScrollsShowsThinIndicators) {
    auto e = grid(10, 4, 8);
    // Three rows show 120 of 400 points, and the columns need 512 on a 375-point screen, so the
    // grid scrolls both ways.
    e->height = 3;
    Grid* g = build(e);
    window.show();
    ASSERT_TRUE(waitUntil([g] { return g->verticalScrollBar()->isVisible(); }));
    ASSERT_LT(g->width(), 4 * 8 * 16) << "cut at the screen edge";
    expectThinIndicator(g->verticalScrollBar(), "down");
    expectThinIndicator(g->horizontalScrollBar(), "across");
}

TEST_F(Grids, BorderColourThatIsNoColourGivesNone) {
    auto e = grid(1, 1);
    e->border = 2;
    e->bordercolor = QStringLiteral("red!");
    Grid* g = build(e);
    EXPECT_EQ(g->collectionView->palette().color(QPalette::WindowText), QColor(Qt::transparent));
    EXPECT_EQ(g->collectionView->lineWidth(), 2);
}

TEST_F(Grids, KeyboardKeepsTheEditedSlotAboveIt) {
    showActive();
    ScrollView page(&window);
    page.setGeometry(0, 0, 375, 667);
    page.setContentSize(QSizeF(375, 1000));
    page.show();
    globe()->contentView = QPointer<QWidget>(&page);
    auto e = grid(1, 1);
    // Row 29 starts at 560 in half rows.
    e->point_y = 29;
    auto* g = new Grid(e, page.contentView());
    g->show();
    field(*g, 0, 0)->setFocus();
    // The page scrolls for the slot being edited, so the focus must have settled before the
    // notification is posted.
    ASSERT_TRUE(waitUntil([&] { return field(*g, 0, 0)->hasFocus(); }));
    NotificationCenter::defaultCenter().post(KeyboardNotifications::keyboardWillShow, {},
                                             {{KeyboardNotifications::keyboardHeightKey, 300}});
    // The height from before the keyboard is remembered here; the page grows by the keyboard's 300
    // points until hiding it brings 1000 back.
    EXPECT_FLOAT_EQ(g->contentViewHeight, 1000);
    EXPECT_EQ(page.contentSize(), QSizeF(375, 1300));
    // The slot's bottom at 600 comes to rest on the keyboard's top at 367.
    EXPECT_EQ(page.verticalScrollBar()->value(), 600 - 367);
    NotificationCenter::defaultCenter().post(KeyboardNotifications::keyboardWillHide);
    EXPECT_EQ(page.contentSize(), QSizeF(375, 1000));
    // The grid is a child of the local page's content, so it is deleted first, and the shared
    // pointer is cleared before the page goes out of scope.
    delete g;
    globe()->contentView = nullptr;
}

} // namespace
