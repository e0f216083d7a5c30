#include "DisplayTerminal.h"

#include "pagelink/GridEntity.h"

namespace {

constexpr int anyText = 3;
const QString sendColour = QStringLiteral("#2E7D32");
const QString fieldColour = QStringLiteral("#FFEB3B");

InputEntity colouredInput(const QString& param, int y, int columns, int x = 2) {
    InputEntity e = gridInput(param, anyText, x, y, columns);
    e.bgColor = fieldColour;
    return e;
}

// Tab and Shift+Tab from a real keyboard move the focus from input to input and from grid slot to
// grid slot; they send nothing. Return on the last input sends the page.
class DesktopKeys : public DisplayTerminal {};

TEST_F(DesktopKeys, TabMovesOnWithoutSendingAndReturnOnTheLastInputSends) {
    write(QStringLiteral("index"), PageStreamBuilder()
                                       .header(pageHeader())
                                       .add(gridInput(QStringLiteral("a"), anyText, 2, 3, 10))
                                       .add(gridInput(QStringLiteral("b"), anyText, 2, 7, 10))
                                       .add(gridInput(QStringLiteral("c"), anyText, 2, 11, 10))
                                       .add(colouredButton(6, QStringLiteral("next"), 2, 16, 10, sendColour))
                                       .data());
    write(QStringLiteral("next"), colourPage(QStringLiteral("#1565C0")));
    launch();
    ASSERT_FALSE(waitForColour(QColor(sendColour)).isNull()) << terminal.log().toStdString();
    window->click(PagePicture::gridArea(2, 3, 10, 1).center());
    window->type(QStringLiteral("one"));
    window->key(QStringLiteral("Tab"));
    window->type(QStringLiteral("two"));
    window->key(QStringLiteral("Tab"));
    window->type(QStringLiteral("six"));
    // Back on the second input, whose text is selected as the focus arrives.
    window->key(QStringLiteral("shift+Tab"));
    window->type(QStringLiteral("three"));
    window->key(QStringLiteral("Tab"));
    window->key(QStringLiteral("Tab"));
    EXPECT_TRUE(staysUp(500));
    window->saveScreenshot(QStringLiteral("display-tab-keys.png"));
    EXPECT_TRUE(requestsFor(QStringLiteral("next")).isEmpty()) << "Tab on the last input sends nothing";

    window->key(QStringLiteral("Return"));
    ASSERT_FALSE(waitForColour(QColor(QStringLiteral("#1565C0")), colourBand).isNull())
        << terminal.log().toStdString();
    const QList<QJsonObject> sent = requestsFor(QStringLiteral("next"));
    ASSERT_EQ(sent.size(), 1);
    const QJsonObject keys = sent[0]["keys"].toObject();
    EXPECT_EQ(keys["a"].toString(), "one");
    EXPECT_EQ(keys["b"].toString(), "three");
    EXPECT_EQ(keys["c"].toString(), "six");
}

// The grid is the page's first control, so its send button takes the focus look: the grid's border
// tells that the page shows.
TEST_F(DesktopKeys, TabGoesFromGridSlotToGridSlot) {
    const QString gridBorder = QStringLiteral("#546E7A");
    GridEntity grid;
    grid.point_x = 2;
    grid.point_y = 3;
    grid.cols = 3;
    grid.rows = 1;
    grid.cellwidth = 5;
    grid.cellheight = 1;
    grid.border = 1;
    grid.bordercolor = gridBorder;
    grid.param = QStringLiteral("sheet");
    grid.size = 1;
    grid.editable = 2;
    write(QStringLiteral("index"), PageStreamBuilder()
                                       .header(pageHeader())
                                       .add(grid)
                                       .add(colouredButton(2, QStringLiteral("next"), 2, 8, 10, sendColour))
                                       .data());
    write(QStringLiteral("next"), colourPage(QStringLiteral("#1565C0")));
    launch();
    ASSERT_FALSE(waitForColour(QColor(gridBorder)).isNull()) << terminal.log().toStdString();
    window->click(PagePicture::gridArea(2, 3, 5, 1).center());
    window->type(QStringLiteral("1"));
    window->key(QStringLiteral("Tab"));
    window->type(QStringLiteral("2"));
    window->key(QStringLiteral("Tab"));
    window->type(QStringLiteral("3"));
    window->saveScreenshot(QStringLiteral("display-tab-grid.png"));
    ASSERT_TRUE(clickToNextPage(PagePicture::gridArea(2, 8, 10, 2).center(),
                                QColor(QStringLiteral("#1565C0")), colourBand))
        << terminal.log().toStdString();
    const QList<QJsonObject> sent = requestsFor(QStringLiteral("next"));
    ASSERT_EQ(sent.size(), 1);
    EXPECT_EQ(sent[0]["keys"].toObject()["sheet"].toString(), "1:2:3");
}

// An input with a scan icon that comes near the right edge of the page keeps its icon on the
// screen: beside the edge the page shows. A plain input comes first and takes the focus, so that the
// scan input shows its own colour.
TEST_F(DesktopKeys, AScanInputNearTheRightEdgeShowsItsIconWhole) {
    const QColor paper(QStringLiteral("#ECEFF1"));
    XMLEntity header = pageHeader();
    header.bgColor = paper.name();
    InputEntity scan = colouredInput(QStringLiteral("code"), 3, 17, 3);
    scan.bar = 3;
    scan.barcode = QStringLiteral("");
    write(QStringLiteral("index"), PageStreamBuilder()
                                       .header(header)
                                       .add(gridInput(QStringLiteral("note"), anyText, 2, 14, 10))
                                       .add(scan)
                                       .add(colouredButton(2, QStringLiteral("next"), 2, 8, 10, sendColour))
                                       .data());
    launch();
    const QImage shot = waitForColour(QColor(fieldColour));
    ASSERT_FALSE(shot.isNull()) << terminal.log().toStdString();
    window->saveScreenshot(QStringLiteral("display-scan-icon-edge.png"));
    const QRect band = PagePicture::gridArea(3, 3, 17, 1).adjusted(0, 4, 0, -4);
    const QRect edge(shot.width() - 12, band.top(), 12, band.height());
    EXPECT_EQ(PagePicture::pixelsOf(shot.copy(edge), paper), edge.width() * edge.height());
    const QRect field = PagePicture::areaOf(shot, QColor(fieldColour));
    EXPECT_GT(
        PagePicture::pixelsOf(shot.copy(QRect(field.right() - 20, band.top(), 60, band.height())), paper), 0)
        << "the field ends before the edge";
}

} // namespace
