#include "DisplayTerminal.h"

#include "MorePages.h"
#include "SamplePages.h"

#include <QDeadlineTimer>
#include <QThread>

#include <cmath>

namespace {

struct GridScreenCase {
    const char* name;
    QSize screen;
    QStringList options;
    // The size the window is given afterwards, as a window manager would.
    QSize resized;
};

// The page server's grid page: a 3 x 3 grid of 6-cell columns and 2-row slots, its border grey,
// nested inputs for the quantity and the lot of two items, and Send below it.
class GridPageOnScreen : public DisplayTerminal, public ::testing::WithParamInterface<GridScreenCase> {
protected:
    QSize screenSize() const override { return GetParam().screen; }
    QStringList terminalOptions() const override { return GetParam().options; }

    static inline const QColor borderColour{0x54, 0x6E, 0x7A};
    static inline const QColor gridButtonColour{0x6A, 0x1B, 0x9A};
    static constexpr int columns = 20; // of layout 1 at any width

    // A page whose purple button asks for the server's grid page.
    static QByteArray menuPage() {
        return pageWithButton(colouredButton(1, QStringLiteral("grid"), 2, 2, 17, gridButtonColour.name()));
    }

    // The grid's border box on a window of this width: in line with the page's other controls (Send's
    // column), 18 cells wide.
    static void expectOnThePageGrid(const QImage& shown, const QRect& box, int width, const char* when) {
        const double cell = double(width) / columns;
        const double left = cell * (MorePages::gridSend.column - 1);
        EXPECT_NEAR(box.left(), left, 2) << when;
        EXPECT_NEAR(box.right() + 1, left + cell * 18, 3) << when;
        // The slots are painted up to the border: the line just inside it is theirs, not the page's.
        const QRect insideLeft(box.left() + 1, box.top() + 1, 1, box.height() - 2);
        const QColor page(QString::fromLatin1(SamplePages::pageColour));
        EXPECT_EQ(PagePicture::pixelsOf(shown.copy(insideLeft), page), 0) << when;
    }

    // The centre of the nested input of a slot (row and column from 0): at the slot's top left, one
    // row (half a slot) high.
    static QPoint inputOf(const QRect& box, int row, int column) {
        const double slotWidth = box.width() / 3.0;
        const double slotHeight = box.height() / 3.0;
        return QPointF(box.left() + slotWidth * (column + 0.4), box.top() + slotHeight * (row + 0.25))
            .toPoint();
    }

    // The centre of Send, two rows high, a page grid place below the grid's top.
    static QPoint sendOf(const QRect& box, int width) {
        const double row = box.height() / 6.0;
        const double pageTop = box.top() - std::trunc(row * (MorePages::gridPlace.row - 1) / 2);
        const double cell = double(width) / columns;
        const MorePages::Place send = MorePages::gridSend;
        return QPointF(cell * (send.column - 1 + send.width / 2.0),
                       pageTop + std::trunc(row * (send.row - 1) / 2) + row)
            .toPoint();
    }

    std::optional<QJsonObject> waitForSend(int milliseconds) {
        const QDeadlineTimer deadline(milliseconds);
        do {
            const QList<QJsonObject> sent = requestsFor(QStringLiteral("more"));
            if (!sent.isEmpty())
                return sent.first()[QStringLiteral("keys")].toObject();
            QThread::msleep(50);
        } while (!deadline.hasExpired());
        return std::nullopt;
    }

    QString sizeName(const QSize& size) const {
        return QStringLiteral("%1x%2").arg(size.width()).arg(size.height());
    }
};

// The grid stands on the page grid like the controls around it, and a new window size lays its
// columns out again with the page's: the whole grid stays in view, what was typed and the focus
// stay, and the values go with Send.
TEST_P(GridPageOnScreen, TheGridStandsOnThePageGridAndFollowsANewSize) {
    write(QStringLiteral("index"), menuPage());
    launch();
    const QImage menu = waitForColour(gridButtonColour);
    ASSERT_FALSE(menu.isNull()) << terminal.log().toStdString();
    window->click(PagePicture::areaOf(menu, gridButtonColour).center());
    const QImage page = waitForColour(borderColour, {}, 200);
    ASSERT_FALSE(page.isNull()) << terminal.log().toStdString();
    stillScreenshot(); // the grid's items are laid out
    const QSize screen = window->geometry().size();
    const QImage shown = window->saveScreenshot(QStringLiteral("display-grid-%1.png").arg(sizeName(screen)));
    const QRect box = PagePicture::areaOf(shown, borderColour);
    expectOnThePageGrid(shown, box, screen.width(), "as built");

    window->click(inputOf(box, 1, 1));
    window->type(QStringLiteral("12"));
    window->click(inputOf(box, 1, 2));
    window->type(QStringLiteral("L7"));

    const QSize resized = GetParam().resized;
    window->resize(resized);
    waitUntil([&] { return window->screenshot().size() == resized; });
    stillScreenshot(); // the grid's items follow their columns
    const QImage laidOut =
        window->saveScreenshot(QStringLiteral("display-grid-%1-resized.png").arg(sizeName(screen)));
    ASSERT_EQ(laidOut.size(), resized);
    const QRect resizedBox = PagePicture::areaOf(laidOut, borderColour);
    expectOnThePageGrid(laidOut, resizedBox, resized.width(), "resized");
    EXPECT_EQ(resizedBox.height(), box.height());
    // Every cell fits: no scroll bar lies over the grid's right border.
    const QRect rightBorder(resizedBox.right(), resizedBox.top(), 1, resizedBox.height());
    EXPECT_EQ(PagePicture::pixelsOf(laidOut.copy(rightBorder), borderColour), resizedBox.height());

    // The lot keeps the focus.
    window->type(QStringLiteral("9"));
    window->click(sendOf(resizedBox, resized.width()));
    const std::optional<QJsonObject> sent = waitForSend(5000);
    ASSERT_TRUE(sent) << terminal.log().toStdString();
    EXPECT_EQ((*sent)[QStringLiteral("qty1")].toString(), QStringLiteral("12"));
    EXPECT_EQ((*sent)[QStringLiteral("lot1")].toString(), QStringLiteral("L79"));
}

INSTANTIATE_TEST_SUITE_P(
    ScreenAndPhone, GridPageOnScreen,
    ::testing::Values(GridScreenCase{"Screen1280x800", {1280, 800}, {"--no-on-screen-keyboard"}, {900, 700}},
                      GridScreenCase{
                          "Phone375x667", {800, 1000}, TerminalProgram::phoneOptions(), {667, 375}},
                      GridScreenCase{"Phone667x375TurnedUpright",
                                     {800, 1000},
                                     {"--window-size", "667x375", "--no-on-screen-keyboard"},
                                     {375, 667}}),
    [](const ::testing::TestParamInfo<GridScreenCase>& info) { return std::string(info.param.name); });

} // namespace
