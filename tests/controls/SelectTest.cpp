/*
 * Checks how a select's options turn into list rows, pages, a frame and colours. The helpers make
 * entities of options with value lines. Constructing a Select lays it out and writes inherited
 * colours and urls back into the entity; the build calls then flatten the entity into one array of
 * option and line rows, which the model shows. Those calls can change the entity too, so a case
 * that needs untouched options starts from a new one.
 */
#include "ControlsFixture.h"

#include "controls/HPopup.h"
#include "controls/PopUpView.h"
#include "controls/Select.h"
#include "controls/SelectRowsModel.h"
#include "pagelink/SelectEntity.h"

namespace {

using Lines = QStringList;

class Selects : public ControlsTest {
protected:
    void SetUp() override {
        ControlsTest::SetUp();
        container.resize(320, 600);
        // Starts from 0, so the bottom edge expected in FrameOnTheGrid comes from that test's own
        // list.
        globe()->highestUI = 0;
    }

    static std::shared_ptr<OptionEntity> option(const QString& value, const Lines& lines = {}) {
        // Texts the page stream carries empty are empty, not missing.
        auto o = std::make_shared<OptionEntity>();
        o->value = value;
        o->fgColor = o->bgColor = o->url = QStringLiteral("");
        for (const QString& text : lines) {
            auto line = std::make_shared<OptionValueEntity>();
            line->value = text;
            line->fgColor = line->bgColor = QStringLiteral("");
            // A line row knows its option, so code that is handed only a line can reach the option
            // it belongs to.
            line->parrentOption = o;
            o->optionValueArrays << line;
        }
        return o;
    }

    // Options A (lines a1, a2, a3) and B (line b1).
    static std::shared_ptr<SelectEntity> abSelect(const QString& sDefault = {}) {
        auto e = std::make_shared<SelectEntity>();
        e->point_x = 1;
        e->starty = 1;
        e->size = 1;
        e->pagesize = 5;
        e->sDefault = sDefault;
        e->optionArrays = {option(QStringLiteral("A"), {"a1", "a2", "a3"}),
                           option(QStringLiteral("B"), {"b1"})};
        return e;
    }

    // With linesEach 0 the options have no value lines at all, which is a different case from one
    // line each.
    static std::shared_ptr<SelectEntity> manyOptions(int count, int linesEach) {
        auto e = abSelect();
        e->optionArrays.clear();
        for (int i = 0; i < count; ++i) {
            Lines lines;
            for (int l = 0; l < linesEach; ++l)
                lines << QStringLiteral("%1-%2").arg(i).arg(l);
            e->optionArrays << option(QString::number(i), lines);
        }
        return e;
    }

    // Writes the rows as text, O: for an option and L: for a line, so that one comparison covers
    // order, kind and value. Rows of another type are left out.
    static QStringList texts(const PageArray& rows) {
        QStringList out;
        for (const auto& row : rows) {
            if (auto o = std::dynamic_pointer_cast<OptionEntity>(row))
                out << QStringLiteral("O:") + o->value;
            else if (auto l = std::dynamic_pointer_cast<OptionValueEntity>(row))
                out << QStringLiteral("L:") + l->value;
        }
        return out;
    }

    Select* select(const std::shared_ptr<SelectEntity>& e) { return new Select(e, nullptr, &container); }

    QWidget container;
};

TEST_F(Selects, DefaultOptionNumber) {
    // A default may match an option's value or one of its lines: a2 belongs to the first option,
    // b1 to the second. After a # it is the option's number, counted from 1. A number that is
    // unreadable, 0, above the two options or too big for an int falls back to 1.
    const struct {
        const char* sDefault;
        int number;
    } cases[] = {{"", 1},    {"B", 2}, {"a2", 1}, {"b1", 2}, {"nothing", 1},     {"#2", 2},
                 {"#x2", 1}, {"#", 1}, {"#0", 1}, {"#3", 1}, {"#99999999999", 1}};
    for (const auto& c : cases)
        EXPECT_EQ(Select::getSelectDefault(*abSelect(QString::fromUtf8(c.sDefault))), c.number) << c.sDefault;
    auto none = abSelect();
    // A null string takes the same fallback as the empty one in the table.
    none->sDefault = QString();
    EXPECT_EQ(Select::getSelectDefault(*none), 1);
}

TEST_F(Selects, CollapsibleRowsOpenTheDefaultOption) {
    auto e = abSelect(QStringLiteral("a2"));
    Select* list = select(e);
    // Taken before the rows are built, since by the end B has lost its only line and a default
    // such as b1 would have nothing to match.
    const int number = Select::getSelectDefault(*e);
    list->buildSelectData(*e);
    // Closed, an option with several lines shows its first line, a1. One with a single line shows
    // its own value, B.
    EXPECT_EQ(texts(list->selectData), (QStringList{"O:a1", "O:B"}));
    const PageArray rows = list->dealwithSelectDefault(*e, number);
    // Opening A adds only a2 and a3, because a1 is already the option's row.
    EXPECT_EQ(texts(rows), (QStringList{"O:a1", "L:a2", "L:a3", "O:B"}));
    EXPECT_TRUE(e->optionArrays[0]->isExpended);
    EXPECT_FALSE(e->optionArrays[1]->isExpended);
    EXPECT_TRUE(e->optionArrays[1]->optionValueArrays.isEmpty());
}

TEST_F(Selects, ExpandedRowsKeepEveryLine) {
    auto e = abSelect();
    Select* list = select(e);
    EXPECT_EQ(texts(list->buildSelectAllExpendData(*e)), (QStringList{"O:a1", "L:a2", "L:a3", "O:B"}));
    // The row a1 stands for the first line, yet the entity still holds all three.
    EXPECT_EQ(e->optionArrays[0]->optionValueArrays.size(), 3);
}

TEST_F(Selects, NumberingTouchesOptionRowsOnly) {
    auto e = abSelect();
    Select* list = select(e);
    const PageArray rows = list->buildSelectDataWithStyle(list->buildSelectAllExpendData(*e), 1);
    // Numbers count options, not rows: B is the fourth row but gets 2. The line rows between them
    // stay as they were.
    EXPECT_EQ(texts(rows), (QStringList{"O:1.a1", "L:a2", "L:a3", "O:2.B"}));
}

TEST_F(Selects, RowsPerPageAndPages) {
    // Rows per page is the smaller of the expanded rows and the page size, or height when that is
    // set. Pages are counted from the options and rounded up: 12 options at 5 a page make 3 pages,
    // while 4 options of 3 lines fill 5 rows but stay on 1 page. With 0 rows per page the count is
    // still 1, so nothing may be divided by it.
    const struct {
        int options;
        int linesEach;
        int height;
        int pagesize;
        int rowsPerPage;
        int pages;
    } cases[] = {
        {4, 3, 0, 5, 5, 1},  // 12 expanded rows, 5 a page; 4 options fit
        {3, 1, 0, 5, 3, 1},  // 3 rows
        {12, 1, 0, 5, 5, 3}, // 12 options, 5 a page
        {12, 0, 4, 5, 4, 3}, // height wins over pagesize
        {0, 0, 0, 5, 0, 1},  // no options
        {6, 1, 0, 0, 0, 1},  // page size 0
    };
    for (const auto& c : cases) {
        auto e = manyOptions(c.options, c.linesEach);
        e->height = c.height;
        e->pagesize = c.pagesize;
        EXPECT_EQ(Select::getSelectHeight(*e), c.rowsPerPage) << c.options << " " << c.linesEach;
        EXPECT_EQ(Select::getSelectPages(*e), c.pages) << c.options << " " << c.linesEach;
    }
}

TEST_F(Selects, FrameOnTheGrid) {
    auto e = abSelect();
    e->point_x = 2;
    e->starty = 3;
    // Differs from starty on purpose: the top of 40 below comes from starty, (3 - 1) * 20.
    e->point_y = 9;
    Select* list = select(e);
    // 4 expanded rows, pagesize 5: 4 rows of 40 points.
    // Half rows: row 3 starts at 40.
    EXPECT_EQ(list->geometry(), QRect(16, 40, 320 - 16, 160));
    EXPECT_FLOAT_EQ(globe()->highestUI, 200);

    // 30 cells of 16 would be 480 points, so the width is cut at the screen's 375, not at the
    // container's 320. Size 2 makes the four rows 60 high each: 240.
    auto wide = abSelect();
    wide->width = 30;
    wide->size = 2;
    Select* cut = select(wide);
    EXPECT_EQ(cut->geometry(), QRect(0, 0, 375, 240));
}

TEST_F(Selects, WidthZeroFillsTheContainerFromX) {
    useGrid({20, 40, 12});
    auto e = abSelect();
    e->point_x = 2;
    // Column 2 starts at 20 with these cells, which leaves 320 - 20 of the container.
    EXPECT_EQ(select(e)->width(), 300);
}

TEST_F(Selects, ListInAPopUpIsCutAtItsBottom) {
    auto page = subPage(QStringLiteral("pick"), 1, 10, 3);
    page->dialog = 2;
    HPopup* popup = HPopup::initBuildHPopup(page);
    useGrid({16, 40, 12});
    auto e = abSelect();
    e->starty = 2;
    auto* list = new Select(e, nullptr, popup);
    // The list is handed the popup but sits in its content view.
    EXPECT_EQ(list->parentWidget(), popup->contentView());
    // Half row 2 starts 20 points down, and the list ends at the popup's bottom edge although its
    // four rows ask for more.
    EXPECT_EQ(list->height(), popup->height() - 20);
    // The popup was built without the fixture's container, so the test deletes its view itself.
    delete popup->popupView;
}

// Empty values are filled from the level above: the select from the defaults ffffff and 000000, an
// option from the select, a line from its option. A value that is already set wins and is what the
// next level down receives, as with ff0000.
TEST_F(Selects, InheritedColoursAndUrls) {
    auto e = abSelect();
    e->fgColor = QStringLiteral("");
    e->bgColor = QStringLiteral("");
    e->url = QStringLiteral("next");
    e->optionArrays[0]->bgColor = QStringLiteral("ff0000");
    e->optionArrays[0]->optionValueArrays[0]->fgColor = QString();
    e->optionArrays[1]->url = QStringLiteral("own");
    // The list itself is not needed here; constructing it writes the values into the entity.
    select(e);
    EXPECT_EQ(e->fgColor, QStringLiteral("ffffff"));
    EXPECT_EQ(e->bgColor, QStringLiteral("000000"));
    const OptionEntity& a = *e->optionArrays[0];
    EXPECT_EQ(a.url, QStringLiteral("next"));
    EXPECT_EQ(a.fgColor, QStringLiteral("ffffff"));
    EXPECT_EQ(a.bgColor, QStringLiteral("ff0000"));
    EXPECT_EQ(a.optionValueArrays[1]->fgColor, QStringLiteral("ffffff"));
    EXPECT_EQ(a.optionValueArrays[1]->bgColor, QStringLiteral("ff0000"));
    // A missing colour is not an empty one and stays missing.
    EXPECT_TRUE(a.optionValueArrays[0]->fgColor.isNull());
    auto missing = abSelect();
    missing->fgColor = QString();
    select(missing);
    EXPECT_TRUE(missing->fgColor.isNull());
    // With no colour in the select there is nothing to inherit, so the option's empty colour stays
    // empty.
    EXPECT_EQ(missing->optionArrays[0]->fgColor, QStringLiteral(""));
    EXPECT_EQ(e->optionArrays[1]->url, QStringLiteral("own"));
    // A single value line keeps its own colours.
    EXPECT_EQ(e->optionArrays[1]->optionValueArrays[0]->fgColor, QStringLiteral(""));
}

TEST_F(Selects, ChangeColorSwapsTheRowAndItsOptionsLines) {
    auto e = abSelect();
    e->fgColor = QStringLiteral("ffffff");
    e->bgColor = QStringLiteral("000000");
    Select* list = select(e);
    const PageArray rows = list->buildSelectAllExpendData(*e);
    list->rowsModel()->setRows(rows);
    // Row 1 is the line a2, yet the whole option it belongs to, rows 0 to 2, changes colour. B in
    // row 3 does not.
    Select::changeColor(1, rows);
    // changeColor is static and sees only the rows, so the model has to be refreshed separately.
    list->rowsModel()->refresh();
    const SelectRowsModel& model = *list->rowsModel();
    for (int row : {0, 1, 2}) {
        EXPECT_EQ(model.data(model.index(row), Qt::ForegroundRole).value<QColor>(), QColor(Qt::black)) << row;
        EXPECT_EQ(model.data(model.index(row), Qt::BackgroundRole).value<QColor>(), QColor(Qt::white)) << row;
    }
    EXPECT_EQ(model.data(model.index(3), Qt::ForegroundRole).value<QColor>(), QColor(Qt::white));
    EXPECT_EQ(model.data(model.index(0), Qt::DisplayRole).toString(), QStringLiteral("a1"));
    EXPECT_TRUE(model.data(model.index(0), SelectRowsModel::IsOptionRole).toBool());
    EXPECT_FALSE(model.data(model.index(1), SelectRowsModel::IsOptionRole).toBool());
    // Row 9 lies past the four rows, and the rows come back as they were.
    EXPECT_EQ(Select::changeColor(9, rows), rows);
}

TEST_F(Selects, AnnouncedOptionCount) {
    auto e = abSelect();
    e->numberLow = 2;
    EXPECT_TRUE(Select::validatorNumber(*e));
    e->numberHigh = 1;
    EXPECT_FALSE(Select::validatorNumber(*e));
    // The announced count is two bytes, 1 * 256 + 2 = 258, which no longer matches the two
    // options.
    EXPECT_EQ(select(e)->getSelectNumber(), 258);
}

} // namespace
