/*
 * Scrolls two kinds of page with the mouse wheel and judges the result from screenshots. Small
 * builders give the entities their grid positions, the page functions stream them in order, and
 * each test writes its page as the index before it launches the terminal. The first test looks for
 * the colours of the top and bottom buttons; the second compares the list and its counter before
 * and after the wheel.
 */
#include "DisplayTerminal.h"

#include <QThread>

namespace {

// The page's first button shows the focus colour of the seed configuration.
const QColor topColour(0xFF, 0x99, 0x00);
const QColor endColour(0x80, 0x30, 0xB0);
// Half rows: row 60 starts 885 px down, below the window's end.
constexpr int lastRow = 60;

InputEntity field(const QString& param, int type, int row) {
    InputEntity e;
    e.type = type;
    e.param = param;
    e.point_x = 2;
    e.point_y = row;
    e.size = 1;
    e.width = 10;
    return e;
}

TextEntity label(const QString& value, int row) {
    TextEntity e;
    e.value = value;
    e.point_x = 2;
    e.point_y = row;
    e.size = 1;
    return e;
}

OptionEntity option(int number) {
    OptionEntity e;
    e.value = QStringLiteral("Bin %1").arg(number);
    e.url = QStringLiteral("bin?b=%1").arg(number);
    return e;
}

SelectEntity list() {
    SelectEntity e;
    e.point_x = 1;
    e.starty = 11;
    e.size = 1;
    e.width = 16;
    e.pagesize = 4;
    e.type = 1;
    e.numberLow = 4;
    e.bgColor = QStringLiteral("#FFFFFF");
    return e;
}

GridEntity grid() {
    GridEntity e;
    e.point_x = 1;
    e.point_y = 17;
    e.cols = 3;
    e.rows = 2;
    e.cellwidth = 6;
    e.cellheight = 1;
    e.border = 1;
    e.size = 1;
    e.param = QStringLiteral("counts");
    e.bordercolor = QStringLiteral("#455A64");
    return e;
}

// The value fills the cells from 1,1 to 3,2: semicolons part the rows and colons the columns, so
// the two rows of three are Lot, Qty, Bin and L-88, 24, A-07. It has to match the 3 by 2 size in
// grid().
GridCellsEntity cells() {
    GridCellsEntity e;
    e.x1 = 1;
    e.y1 = 1;
    e.x2 = 3;
    e.y2 = 2;
    e.cellwidth = 6;
    e.cellheight = 1;
    e.value = QStringLiteral("Lot:Qty:Bin;L-88:24:A-07");
    return e;
}

// Every control kind the terminal builds, down to a button far below the window's end.
QByteArray everyControlPage() {
    InputEntity choice = field(QStringLiteral("grade"), 6, 9);
    choice.strText = QStringLiteral("A:Grade A;B:Grade B");
    ImageEntity picture;
    picture.name = QStringLiteral("pallet.png");
    picture.x1 = 2;
    picture.y1 = 21;
    PageStreamBuilder page;
    page.header(pageHeader())
        .add(colouredButton(1, QStringLiteral("index"), 1, 1, 20, QStringLiteral("#C04030")))
        .add(label(QStringLiteral("Every control"), 3))
        .add(field(QStringLiteral("name"), 1, 4))
        .add(field(QStringLiteral("colour"), 4, 5))
        .add(field(QStringLiteral("colour"), 4, 6))
        .add(field(QStringLiteral("sealed"), 5, 7))
        .add(choice)
        .add(list());
    // The options come straight after their list, and their number equals the list's numberLow: 4
    // from list() here, 12 where pagedListPage() overrides it.
    for (int i = 1; i <= 4; ++i)
        page.add(option(i));
    page.add(grid()).add(cells()).closeRegion().add(picture);
    page.add(colouredButton(2, QStringLiteral("next"), 1, lastRow, 20, endColour.name()));
    return page.data();
}

class ControlsPage : public DisplayTerminal {};

TEST_F(ControlsPage, TallPageScrollsToItsEnd) {
    write(QStringLiteral("index"), everyControlPage());
    launch();
    const QImage top = waitForColour(topColour, PagePicture::gridArea(1, 1, 20, 2), 500);
    ASSERT_FALSE(top.isNull()) << terminal.log().toStdString();
    window->saveScreenshot(QStringLiteral("display-controls-top.png"));
    EXPECT_EQ(PagePicture::pixelsOf(top, endColour), 0);

    // The pointer stands at column 18, right of the fields (columns 2 to 11) and above the list,
    // which starts at row 11. Over a select list the wheel would turn the list's page instead of
    // moving the whole page.
    window->wheelDown(PagePicture::gridArea(18, 8, 1, 1).center(), 30);
    const QImage end = waitForColour(endColour, {}, 500, 5000);
    window->saveScreenshot(QStringLiteral("display-controls-end.png"));
    ASSERT_FALSE(end.isNull());
    // With the first button gone as well, the page has really moved and does not merely show both
    // ends.
    EXPECT_EQ(PagePicture::pixelsOf(end, topColour), 0);
}

// A list of twelve bins, four to a page, with its page counter beside it.
QByteArray pagedListPage() {
    TextEntity counter = label(QStringLiteral("0/0"), 3);
    counter.point_x = 17;
    counter.name = QStringLiteral("SELECTPAGE");
    SelectEntity bins = list();
    bins.numberLow = 12;
    bins.fgColor = QStringLiteral("#263238");
    PageStreamBuilder page;
    page.header(pageHeader()).add(label(QStringLiteral("Bins"), 3)).add(counter).add(bins);
    for (int i = 1; i <= 12; ++i)
        page.add(option(i));
    return page.data();
}

TEST_F(ControlsPage, ScrollingASelectListTurnsItsPage) {
    write(QStringLiteral("index"), pagedListPage());
    launch();
    const QRect rows = PagePicture::gridArea(1, 11, 16, 4);
    const QRect counter = PagePicture::gridArea(17, 3, 4, 1);
    // This shot is the baseline for both comparisons below, so it must already show the list's
    // white ground.
    const QImage first = waitForColour(Qt::white, rows, 2000);
    ASSERT_FALSE(first.isNull()) << terminal.log().toStdString();
    window->saveScreenshot(QStringLiteral("display-select-first.png"));

    window->wheelDown(rows.center(), 3);
    QImage turned;
    // The first pass relies on a null picture counting as no change, or no screenshot would be
    // taken. The loop ends once the counter differs, or after 50 tries with 50 ms pauses, about
    // 2.5 seconds plus the screenshots; the checks below then judge the last picture.
    for (int tries = 0; tries < 50 && PagePicture::changedShare(first, turned, counter) == 0; ++tries) {
        QThread::msleep(50);
        turned = window->screenshot();
    }
    window->saveScreenshot(QStringLiteral("display-select-turned.png"));
    EXPECT_GT(PagePicture::changedShare(first, turned, counter), 0);
    // The counter alone could change while the same bins stay, so over one percent of the list's
    // area must differ too.
    EXPECT_GT(PagePicture::changedShare(first, turned, rows), 0.01);
}

} // namespace
