/*
 * Serves two hand-built pages to a started terminal and checks the controls they turn into. A page
 * is assembled as a byte stream, written as the server's "index" by the fixture and requested by
 * the terminal at start; the test then waits for the controls, which are built asynchronously.
 * Places and sizes are given in columns and rows in the stream, so the checks convert them with
 * Tools and the cell sizes held by Globe. Each test ends by saving a picture of the window.
 */
#include "PageStreamBuilder.h"
#include "ServedTerminal.h"

#include "controls/Button.h"
#include "controls/Combobox.h"
#include "controls/Grid.h"
#include "controls/HImage.h"
#include "controls/HeaderView.h"
#include "controls/Input.h"
#include "controls/ScrollView.h"
#include "controls/Select.h"
#include "controls/Text.h"
#include "core/DataRoot.h"
#include "core/Globe.h"
#include "core/Tools.h"
#include "pagelink/OptionEntity.h"

#include <QDir>
#include <QMainWindow>
#include <QTest>

#include <gtest/gtest.h>

namespace {

// An empty colour leaves the choice to the page: "Quantity" is made with QString() and is expected
// in #ECEFF1, the foreground of the page's header entity.
TextEntity label(const QString& value, int column, int row, const QString& colour) {
    TextEntity e;
    e.value = value;
    e.point_x = column;
    e.point_y = row;
    e.size = 1;
    e.fgColor = colour;
    return e;
}

// A receiving page: body first, then its header and footer sub-pages, as the server orders them.
QByteArray receivingPage() {
    PageStreamBuilder builder;
    XMLEntity header;
    header.bitmap = 2;
    header.bgColor = QStringLiteral("#263238");
    header.fgColor = QStringLiteral("#ECEFF1");
    InputEntity quantity;
    quantity.type = 1;
    quantity.param = QStringLiteral("qty");
    quantity.point_x = 10;
    quantity.point_y = 6;
    quantity.size = 1;
    quantity.width = 12;
    // The test expects this input to be Globe's current input as soon as the page is built,
    // without a click.
    quantity.focus = 3;
    ButtonEntity confirm;
    // With this type the button's url, "next", is expected in the controller's autoFunc6ButtonUrl
    // as well as on the button.
    confirm.type = 6;
    confirm.value = QStringLiteral("Confirm");
    confirm.url = QStringLiteral("next");
    confirm.point_x = 2;
    confirm.point_y = 12;
    confirm.size = 1;
    confirm.width = 22;
    confirm.bgColor = QStringLiteral("#4FC3F7");
    confirm.fgColor = QStringLiteral("#102027");
    SubXmlEntity head;
    head.name = QStringLiteral("HEAD");
    head.dialog = 5;
    head.bitmap = 2;
    head.height = 2;
    head.bgColor = QStringLiteral("#1565C0");
    SubXmlEntity foot;
    foot.name = QStringLiteral("FOOT");
    foot.dialog = 5;
    foot.bitmap = 2;
    foot.height = 2;
    foot.bgColor = QStringLiteral("#37474F");
    ButtonEntity back;
    back.type = 1;
    back.value = QStringLiteral("F1 Back");
    back.url = QStringLiteral("index");
    back.point_x = 2;
    back.point_y = 1;
    back.size = 1;
    back.width = 9;
    back.bgColor = QStringLiteral("#CFD8DC");
    back.fgColor = QStringLiteral("#102027");
    // The order of the calls is the order of the stream. What follows head or foot belongs to that
    // sub-page, so "Goods receipt" is the title in the header bar and "F1 Back" stands in the
    // footer, their rows counted inside the bar.
    builder.header(header)
        .add(label(QStringLiteral("Order PO-4817"), 2, 2, QStringLiteral("#FFD54F")))
        .add(label(QStringLiteral("Quantity"), 2, 6, QString()))
        .add(quantity)
        .add(confirm)
        .add(head)
        .add(label(QStringLiteral("Goods receipt"), 2, 1, QStringLiteral("#FFFFFF")))
        .add(foot)
        .add(back);
    return builder.data();
}

// The name goes into both the shown text and the link: "A-07" gives "Bin A-07" and "bin?b=A-07".
OptionEntity bin(const QString& name) {
    OptionEntity e;
    e.value = QStringLiteral("Bin ") + name;
    e.url = QStringLiteral("bin?b=") + name;
    return e;
}

// A picking page: a paged, numbered list of bins with its page counter, a grade choice, a grid of
// lot counts and a picture of the pallet.
QByteArray pickingPage() {
    PageStreamBuilder builder;
    XMLEntity header;
    header.bitmap = 2;
    header.bgColor = QStringLiteral("#ECEFF1");
    header.fgColor = QStringLiteral("#102027");
    // The text is a placeholder: once the list is built, the counter is expected to read "2/3".
    TextEntity counter = label(QStringLiteral("0/0"), 20, 1, QStringLiteral("#1565C0"));
    counter.name = QStringLiteral("SELECTPAGE");
    SelectEntity bins;
    bins.point_x = 1;
    bins.starty = 3;
    bins.size = 1;
    bins.width = 18;
    // Five rows are in view at a time, which gives the list its height and splits the twelve
    // options into three pages.
    bins.pagesize = 5;
    bins.type = 1;
    // Equal to the number of options the loop below adds; change the two together.
    bins.numberLow = 12;
    // Preselects the seventh option, so the list opens on its second page with the url of bin
    // A-07.
    bins.sDefault = QStringLiteral("#7");
    bins.bgColor = QStringLiteral("#FFFFFF");
    bins.fgColor = QStringLiteral("#263238");
    InputEntity grade;
    grade.type = 6;
    grade.param = QStringLiteral("grade");
    // Choices are separated by semicolons, each a key and its label around a colon. No default is
    // set, and the first choice, "Grade A", is expected to be selected.
    grade.strText = QStringLiteral("A:Grade A;B:Grade B;C:Grade C");
    grade.point_x = 8;
    grade.point_y = 14;
    grade.size = 1;
    grade.width = 12;
    GridEntity counts;
    counts.point_x = 1;
    counts.point_y = 18;
    counts.cols = 3;
    counts.rows = 2;
    counts.cellwidth = 8;
    counts.cellheight = 1;
    counts.editable = 1;
    counts.border = 1;
    counts.size = 1;
    counts.param = QStringLiteral("counts");
    counts.bordercolor = QStringLiteral("#455A64");
    counts.bgColor = QStringLiteral("#FFFFFF");
    counts.fgColor = QStringLiteral("#102027");
    // The cell range counts from 1 and includes both ends: columns 1 to 3 and rows 1 to 2 cover
    // the whole grid declared above.
    GridCellsEntity values;
    values.x1 = 1;
    values.y1 = 1;
    values.x2 = 3;
    values.y2 = 2;
    values.cellwidth = 8;
    values.cellheight = 1;
    values.editable = 1;
    // Colons separate the cells of a row and semicolons the rows, so this fills two rows of three:
    // Lot, Qty, Bin and L-88, 24, A-07.
    values.value = QStringLiteral("Lot:Qty:Bin;L-88:24:A-07");
    values.property = QStringLiteral("5");
    // No size is given: the control takes the size of the picture file, which the test has to
    // store before the terminal starts.
    ImageEntity pallet;
    pallet.name = QStringLiteral("pallet.png");
    pallet.x1 = 16;
    pallet.y1 = 24;
    builder.header(header)
        .add(label(QStringLiteral("Pick from bin"), 1, 1, QString()))
        .add(counter)
        .add(bins);
    // The options follow their list in the stream. The number is padded to two digits, so 1 gives
    // "A-01" and 12 gives "A-12".
    for (int i = 1; i <= 12; ++i)
        builder.add(bin(QStringLiteral("A-%1").arg(i, 2, 10, QLatin1Char('0'))));
    builder.add(label(QStringLiteral("Grade"), 1, 14, QString()))
        .add(grade)
        .add(counts)
        .add(values)
        .closeRegion()
        .add(pallet);
    return builder.data();
}

class PageLoopBuild : public ServedTerminal {
protected:
    // The terminal started against the server, which serves this page as the start page.
    ViewController* startTerminal(const QByteArray& startPage) {
        // The page has to be in place before the start, because the terminal asks for "index" at
        // once. The call below is qualified since this overload hides the one of the base class.
        write(QStringLiteral("index"), startPage);
        ServedTerminal::startTerminal();
        return controller;
    }

    // A picture of the window as the user sees it, in the build folder's artifacts.
    void snapshot(const QString& name) {
        // The picture is for a person to look at: a moment for the last paints, nothing is checked.
        QTest::qWait(300);
        const QString path = artifact(name);
        // A failed assertion leaves this helper but not the calling test, which is why the
        // snapshot comes last there.
        ASSERT_TRUE(delegate.window()->grab().save(path));
        // Reads the file back to prove that it is a whole picture. Pixels are compared with the
        // window's logical size, which agree at a device pixel ratio of 1.
        EXPECT_EQ(QImage(path).size(), delegate.window()->size());
    }

    // The folder lies beside the one of the test program. mkpath also succeeds when it exists
    // already, so repeated runs overwrite their pictures.
    static QString artifact(const QString& name) {
        const QString folder = QCoreApplication::applicationDirPath() + QStringLiteral("/../artifacts");
        QDir().mkpath(folder);
        return QDir(folder).absoluteFilePath(name);
    }
};

TEST_F(PageLoopBuild, StartShowsTheServedPage) {
    ViewController* controller = startTerminal(receivingPage());
    ASSERT_TRUE(controller);
    EXPECT_EQ(delegate.navi()->topViewController(), controller);
    const PageControls& page = controller->controls();
    // One button is in the body and one in the footer, so two buttons mean that both parts have
    // been built.
    ASSERT_TRUE(waitUntil([&] { return page.allButtons.size() == 2; }));

    // The bars come before the body in the control lists, although the stream has the body first:
    // "Goods receipt" is at 0 and the body's "Quantity" at 2, and "Confirm" is button 1 behind the
    // footer's button.
    ASSERT_EQ(page.allTexts.size(), 3);
    EXPECT_EQ(page.allTexts[0]->text(), "Goods receipt");
    EXPECT_EQ(page.allTexts[2]->text(), "Quantity");
    EXPECT_EQ(page.allTexts[2]->textColor(), QColor("#ECEFF1"));
    ASSERT_EQ(page.allInputs.size(), 1);
    auto* quantity = qobject_cast<Input*>(page.allInputs.first());
    ASSERT_TRUE(quantity);
    EXPECT_EQ(quantity->pos(), QPointF(Tools::getPointx(10, 0), Tools::getPointy(6, 0)).toPoint());
    EXPECT_EQ(Globe::getInstall()->currentInput.get(), quantity);
    EXPECT_EQ(page.allButtons[1]->buttonEntity->value, "Confirm");
    EXPECT_EQ(controller->autoFunc6ButtonUrl, "next");
    ASSERT_TRUE(controller->mHeaderView);
    // The body starts below the header bar; rows inside it are counted from there.
    EXPECT_EQ(controller->contentView()->y(),
              qRound(Globe::getInstall()->ios7StartPos + Globe::getInstall()->mHeaderViewHeight));
    EXPECT_FALSE(Globe::getInstall()->mProgress.get());
    // Building the page must not cause a second request.
    ASSERT_EQ(server.requests().size(), 1);
    EXPECT_EQ(server.requests().first()["page"].toString(), "index");

    snapshot(QStringLiteral("pageloop_first_page.png"));
}

TEST_F(PageLoopBuild, ListsGridsChoicesAndPicturesAreBuilt) {
    QImage picture(96, 48, QImage::Format_RGB32);
    picture.fill(QColor("#8D6E63"));
    // The picture is stored where the terminal keeps its downloads, so it is at hand when the page
    // names it.
    const QString download = DataRoot::documentsFolder(QStringLiteral("Download"));
    ASSERT_TRUE(QDir().mkpath(download));
    ASSERT_TRUE(picture.save(download + QStringLiteral("/pallet.png")));
    ViewController* controller = startTerminal(pickingPage());
    ASSERT_TRUE(controller);
    const PageControls& page = controller->controls();
    // The picture is the last entity of the page and has an empty size until its file is loaded,
    // so this condition covers the rest of the page too.
    ASSERT_TRUE(waitUntil([&] {
        return !page.allImages.isEmpty() && page.allImages.first() &&
               !page.allImages.first()->size().isEmpty();
    }));

    Globe* globe = Globe::getInstall();
    ASSERT_TRUE(controller->selectTable);
    const Select* select = controller->selectTable;
    // 18 columns wide and one page of 5 rows high, while the model checked next holds all 12
    // options.
    EXPECT_EQ(select->geometry(), QRectF(Tools::getPointx(1, 0), Tools::getPointy(3, 0), 18 * globe->bitmap,
                                         5 * globe->clospan_height)
                                      .toRect());
    EXPECT_EQ(select->model()->rowCount(), 12);
    EXPECT_EQ(select->model()->index(0, 0).data().toString(), "1.Bin A-01");
    // Twelve options at five a page make three pages, and option 7 is the second one on page 2.
    EXPECT_EQ(controller->selectPageValue, "2/3");
    EXPECT_EQ(globe->selectUrl.get(), "bin?b=A-07");
    ASSERT_TRUE(controller->selectPage);
    EXPECT_EQ(controller->selectPage->text(), "2/3");

    ASSERT_EQ(page.allCombobox.size(), 1);
    const Combobox* grade = page.allCombobox.first();
    EXPECT_EQ(grade->pos(), QPointF(Tools::getPointx(8, 0), Tools::getPointy(14, 0)).toPoint());
    EXPECT_EQ(grade->selectOption()->value, "Grade A");

    ASSERT_EQ(page.allGrids.size(), 1);
    const Grid* counts = page.allGrids.first();
    EXPECT_EQ(counts->pos(), QPointF(Tools::getPointx(1, 0), Tools::getPointy(18, 0)).toPoint());
    EXPECT_EQ(counts->contentSizeInPoints(),
              QSizeF(3 * 8 * globe->bitmap, 2 * globe->clospan_height).toSize());
    // Hyphens inside the cell values come back as %2D, while the colons and semicolons between the
    // cells stay as they are.
    EXPECT_EQ(counts->valueText(), "Lot:Qty:Bin;L%2D88:24:A%2D07");

    const HImage* pallet = page.allImages.first();
    // The picture keeps its 96 by 48 pixels. Its place is cut to whole pixels by int(), unlike the
    // controls above, whose places are rounded by toPoint().
    EXPECT_EQ(pallet->geometry(), QRect(int(Tools::getPointx(16, 0)), int(Tools::getPointy(24, 0)), 96, 48));
    snapshot(QStringLiteral("pageloop_lists_page.png"));
}

} // namespace
