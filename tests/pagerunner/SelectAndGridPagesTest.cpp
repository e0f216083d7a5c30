/*
 * Drives select lists and grids through the page controller, from the arrival of a page to the
 * request or commit it leads to. The helpers build the entities, arrive() posts them and lets the
 * page be built, and the tests then act on the controller and read back its controls. For lists
 * they compare controller->optionArrays, the rows now shown, with the entity's own optionArrays;
 * the two differ in a grouped list, where an open option's value lines are rows as well. Rows
 * passed to the controller count from 0, while selectPrevious counts from 1.
 */
#include "PageAccessFixture.h"

#include "controls/Grid.h"
#include "controls/GridCell.h"
#include "controls/Select.h"
#include "controls/SelectCell.h"
#include "controls/SelectRowsModel.h"
#include "controls/Text.h"
#include "pagelink/GridEntity.h"
#include "pagelink/OptionEntity.h"
#include "pagelink/OptionValueEntity.h"
#include "pagelink/SelectEntity.h"
#include "pagelink/TCPSocketClient.h"

#include <QScrollArea>
#include <QTableView>

namespace {

class SelectAndGridPages : public PageAccessTest {
protected:
    void SetUp() override {
        PageAccessTest::SetUp();
        controller->show();
        // The client is one shared object, so a URL left by an earlier test could otherwise be
        // taken for this test's request.
        TCPSocketClient::getInstall()->currentRequestUrl.clear();
    }

    // With member 0 the list is plain; the grouped test passes 1, which lets options open into
    // their value lines.
    static std::shared_ptr<SelectEntity> select(int options, int perPage, int member = 0) {
        auto e = selectList(options, perPage);
        e->member = member;
        return e;
    }

    // Lines are numbered from 1 and each points back to its option. An open option with three
    // lines adds only two rows to the list.
    static void addValues(const std::shared_ptr<OptionEntity>& option, int count) {
        for (int i = 0; i < count; ++i) {
            auto line = std::make_shared<OptionValueEntity>();
            line->value = QStringLiteral("%1 line %2").arg(option->value).arg(i + 1);
            line->parrentOption = option;
            option->optionValueArrays << line;
        }
    }

    // A page with its counter text and the list.
    Select* showSelect(const std::shared_ptr<SelectEntity>& list) {
        // The tests read this text back through controller->selectPage. Starting from 0/0, a
        // counter such as 1/1 can only have been written after the text was made.
        auto counter = text(QStringLiteral("0/0"), 20, 1);
        counter->name = QStringLiteral("SELECTPAGE");
        arrive({header(), counter, list});
        return controller->selectTable;
    }

    // Gives the number, counted from 1, of the option at the top edge of the list. The result is 0
    // when there is no row at that point or the row is not an option: an invalid index has row -1,
    // for which value() returns null.
    int topOption(Select* table) const {
        const QModelIndex top = table->indexAt(QPoint(1, 1));
        const auto option =
            std::dynamic_pointer_cast<OptionEntity>(controller->optionArrays.value(top.row()));
        return option ? static_cast<int>(table->selectEntity->optionArrays.indexOf(option)) + 1 : 0;
    }

    // Null when the row has no cell widget, so check the result before using it.
    SelectCell* cellOf(Select* table, int row) const {
        return qobject_cast<SelectCell*>(table->indexWidget(table->rowsModel()->index(row)));
    }

    static std::shared_ptr<GridEntity> grid(int rows, int cols) {
        auto e = std::make_shared<GridEntity>();
        e->rows = rows;
        e->cols = cols;
        e->cellwidth = 6;
        e->cellheight = 1;
        e->point_x = 1;
        e->point_y = 2;
        e->param = QStringLiteral("g");
        return e;
    }

    // A region over one cell holding the nested entity.
    static void nest(GridEntity& e, int column, int row, const std::shared_ptr<Component>& nested,
                     int editable = 0) {
        // Regions count columns and rows from 1, with both ends included, so equal ends cover one
        // cell. Grid::cellAt takes the row first and counts from 0: column 3, row 1 here is
        // cellAt(0, 2) there.
        auto region = std::make_shared<GridCellsEntity>();
        region->x1 = region->x2 = column;
        region->y1 = region->y2 = row;
        region->editable = editable;
        region->cellComArray = {nested};
        e.cellArray << region;
    }
};

TEST_F(SelectAndGridPages, ATapChoosesARowAndTheEnterButtonRequestsIt) {
    Select* table = showSelect(select(10, 4));
    ASSERT_TRUE(table);
    table->scrollTo(table->rowsModel()->index(0), QAbstractItemView::PositionAtTop);
    SelectCell* first = cellOf(table, 0);
    ASSERT_TRUE(first);
    // The first option shows its enter button before any tap, so the list starts with it chosen.
    // Choosing row 2 must therefore also take the button and the highlight away from row 0.
    EXPECT_FALSE(first->ent->isHidden());
    EXPECT_EQ(first->valueLabel->text(), "Option 1");
    controller->tableViewDidSelectRow(2);
    EXPECT_EQ(globe()->selectUrl.get(), "pick3");
    EXPECT_EQ(controller->selectPrevious, 3);
    EXPECT_EQ(controller->optionArrays[2]->fgColor, "#FFFFFF");
    EXPECT_EQ(controller->optionArrays[0]->fgColor, "#000000");
    EXPECT_TRUE(cellOf(table, 0)->ent->isHidden());
    SelectCell* chosen = cellOf(table, 2);
    ASSERT_TRUE(chosen);
    ASSERT_FALSE(chosen->ent->isHidden());
    chosen->ent->click();
    EXPECT_TRUE(TCPSocketClient::getInstall()->currentRequestUrl.startsWith(QStringLiteral("pick3?")));
}

// A list made narrower or wider, as a turn of the window makes it, keeps its rows as wide as itself
// and the chosen row's enter button at their right end.
TEST_F(SelectAndGridPages, TheRowsAndTheEnterButtonFollowTheListsWidth) {
    Select* table = showSelect(select(10, 4));
    ASSERT_TRUE(table);
    controller->tableViewDidSelectRow(0);
    const int built = table->width();
    for (const int width : {built / 2, built * 2, built}) {
        table->resize(width, table->height());
        QCoreApplication::processEvents();
        SelectCell* chosen = cellOf(table, 0);
        ASSERT_TRUE(chosen);
        EXPECT_EQ(chosen->width(), width);
        // QRect::right() is the last pixel inside the rectangle, hence the + 1. The button ends 5
        // pixels before the row's end, give or take one: at width 300, near 295.
        EXPECT_NEAR(chosen->ent->geometry().right() + 1, width - 5, 1) << width;
    }
}

// Option 1 is already chosen once the list is built, so one tap is enough to choose it again. A
// plain list keeps the highlight, whereas a grouped list drops it when the open option is tapped.
TEST_F(SelectAndGridPages, ChoosingTheChosenRowAgainKeepsItHighlighted) {
    showSelect(select(3, 4));
    controller->tableViewDidSelectRow(0);
    EXPECT_EQ(controller->optionArrays[0]->fgColor, "#FFFFFF");
    EXPECT_EQ(controller->selectPrevious, 1);
}

TEST_F(SelectAndGridPages, AGroupedListOpensOneGroupAtATime) {
    auto list = select(3, 6, 1);
    addValues(list->optionArrays[0], 3);
    addValues(list->optionArrays[1], 3);
    showSelect(list);
    // Option 1 is open by default: itself and its two further lines.
    ASSERT_EQ(controller->optionArrays.size(), 5);
    controller->tableViewDidSelectRow(1); // a value line: nothing
    EXPECT_EQ(controller->optionArrays.size(), 5);
    // The rows are now option 1, its two lines, option 2 and option 3, so row 3 is option 2.
    // Afterwards they are option 1, option 2, its two lines and option 3: still five, with option
    // 2 moved up to row 1, which is why the last tap goes there.
    controller->tableViewDidSelectRow(3); // option 2: option 1 closes, option 2 opens
    ASSERT_EQ(controller->optionArrays.size(), 5);
    EXPECT_FALSE(list->optionArrays[0]->isExpended);
    EXPECT_TRUE(list->optionArrays[1]->isExpended);
    EXPECT_EQ(controller->selectPrevious, 2);
    EXPECT_EQ(globe()->selectUrl.get(), "pick2");
    EXPECT_EQ(list->optionArrays[0]->fgColor, "#000000");
    EXPECT_EQ(list->optionArrays[1]->fgColor, "#FFFFFF");
    controller->tableViewDidSelectRow(1); // option 2 again: it closes and loses its highlight
    EXPECT_EQ(controller->optionArrays.size(), 3);
    EXPECT_FALSE(list->optionArrays[1]->isExpended);
    EXPECT_EQ(list->optionArrays[1]->fgColor, "#000000");
}

TEST_F(SelectAndGridPages, SwipesPageTheListAndTheCounterFollows) {
    Select* table = showSelect(select(10, 4));
    ASSERT_TRUE(table);
    ASSERT_TRUE(waitUntil([&] { return topOption(table) == 1; }));
    // Each step starts where the one before ended. Ten options at four to a page start their pages
    // at 1, 5 and 9, the last holding only 9 and 10. Swiping left from that short page goes back
    // to 5 instead of wrapping to 1, while swiping right from the first page wraps to 9.
    const struct {
        bool toLeft;
        int top;
        const char* counter;
    } steps[] = {{true, 5, "2/3"}, {true, 9, "3/3"}, {true, 5, "2/3"}, {false, 1, "1/3"}, {false, 9, "3/3"}};
    for (const auto& step : steps) {
        controller->handleSwipeFrom(step.toLeft);
        EXPECT_EQ(topOption(table), step.top) << step.counter;
        EXPECT_EQ(controller->selectPage->text(), step.counter);
    }
}

TEST_F(SelectAndGridPages, AListWithoutRowsIgnoresSwipes) {
    Select* table = showSelect(select(0, 4));
    ASSERT_TRUE(table);
    controller->handleSwipeFrom(true);
    controller->handleSwipeFrom(false);
    // Even an empty list counts as one page, and swiping either way leaves it there.
    EXPECT_EQ(controller->selectPage->text(), "1/1");
}

// Of the controls nested in the two rows of three cells, the input without a param and the one
// placed outside the grid do not join the page's inputs. The button without a title does join the
// buttons, but hidden.
TEST_F(SelectAndGridPages, NestedGridControlsJoinThePage) {
    auto e = grid(2, 3);
    auto qty = input(QStringLiteral("qty"));
    qty->format = 7;
    nest(*e, 1, 1, qty, 1);
    auto noParam = input(QString());
    nest(*e, 2, 1, noParam);
    auto label = text(QStringLiteral("Label"));
    nest(*e, 3, 1, label);
    nest(*e, 1, 2, button(QStringLiteral("Go"), 1, QStringLiteral("go")));
    nest(*e, 2, 2, button(QString(), 1, QStringLiteral("hidden")));
    nest(*e, 9, 9, input(QStringLiteral("outside")));
    // An editable region with nothing in it: its cell must still let touches through.
    auto lone = std::make_shared<GridCellsEntity>();
    lone->x1 = lone->x2 = 3;
    lone->y1 = lone->y2 = 2;
    lone->editable = 1;
    e->cellArray << lone;
    // An input placed after the grid shows the order: the nested qty comes first in allInputs(),
    // and this one second.
    auto after = input(QStringLiteral("after"));
    after->format = 7;
    arrive({header(), e, after});

    const auto& grids = access()->page().allGrids;
    ASSERT_EQ(grids.size(), 1);
    Grid* built = grids.first();
    ASSERT_EQ(controller->allInputs().size(), 2);
    EXPECT_TRUE(built->cellAt(0, 0)->isAncestorOf(controller->allInputs()[0]));
    EXPECT_EQ(controller->controls().allTexts.size(), 1);
    EXPECT_TRUE(built->cellAt(0, 2)->isAncestorOf(controller->controls().allTexts.first()));
    ASSERT_EQ(controller->allButtons().size(), 2);
    EXPECT_TRUE(built->cellAt(1, 0)->isAncestorOf(controller->allButtons()[0]));
    EXPECT_TRUE(controller->allButtons()[1]->isHidden());
    // A cell that holds a control takes touches even when not editable; an empty one does not.
    EXPECT_FALSE(built->cellAt(0, 0)->testAttribute(Qt::WA_TransparentForMouseEvents));
    EXPECT_TRUE(built->cellAt(1, 2)->testAttribute(Qt::WA_TransparentForMouseEvents));

    qobject_cast<Input*>(controller->allInputs()[0])->setText(QStringLiteral("7"));
    const QString commit = controller->setCommitParam(QStringLiteral("x?"));
    EXPECT_TRUE(commit.contains(QStringLiteral("&qty=7"))) << commit.toStdString();
    // Showing the grid again builds nothing twice.
    built->collectionView->viewport()->update();
    QCoreApplication::processEvents();
    EXPECT_EQ(controller->allInputs().size(), 2);
}

} // namespace
