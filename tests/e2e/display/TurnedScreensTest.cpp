#include "DisplayTerminal.h"

#include "SamplePages.h"

namespace {

const QColor white(Qt::white);

constexpr int columns = 20; // of layout 1 at any width

// The area of the colour within the area of the picture, in window coordinates.
QRect areaIn(const QImage& picture, const QRect& area, const QColor& colour) {
    const QRect inside = area & picture.rect();
    return PagePicture::areaOf(picture.copy(inside), colour).translated(inside.topLeft());
}

// The terminal on a 1280 x 800 screen with no window size given, its window made narrower than the
// screen it built the page for.
class NarrowedWindow : public DisplayTerminal {
protected:
    QSize screenSize() const override { return {1280, 800}; }
    QStringList terminalOptions() const override { return {QStringLiteral("--no-on-screen-keyboard")}; }
};

// The sample form's controls narrow with the window on their columns: the quantity is as wide as its
// eight cells, the name and OK end at column 18, and OK sends what was typed.
TEST_F(NarrowedWindow, ThePagesControlsNarrowWithTheWindow) {
    launch();
    const QImage form = waitForColour(QColor(SamplePages::okColour), {}, 2000);
    ASSERT_FALSE(form.isNull()) << terminal.log().toStdString();
    const int bodyTop = PagePicture::areaOf(form, QColor(SamplePages::headerColour)).bottom() + 1;
    // The sample form's rows are 48 px high on this screen.
    const auto placeOf = [&](SamplePages::Place place, int width) {
        const double cell = width / double(columns);
        return QRectF((place.column - 1) * cell, bodyTop + 48 * (place.row - 1) / 2, place.width * cell, 48)
            .toRect();
    };
    window->click(placeOf(SamplePages::nameInput, 1280).center());
    window->type(QStringLiteral("Anna"));
    window->click(placeOf(SamplePages::quantityInput, 1280).center());
    window->type(QStringLiteral("12"));

    const QSize narrow(600, 800);
    window->resize(narrow);
    waitUntil([&] { return window->screenshot().size() == narrow; });
    const QImage shown = stillScreenshot();
    window->saveScreenshot(QStringLiteral("display-turned-narrowed.png"));
    const double cell = narrow.width() / double(columns);
    // The focused quantity's fill.
    const QRect quantity = PagePicture::areaOf(shown, QColor(0xFF, 0xFF, 0xCC));
    EXPECT_NEAR(quantity.left(), cell, 3);
    EXPECT_NEAR(quantity.width(), 8 * cell, 4);
    const QRect name =
        areaIn(shown, placeOf(SamplePages::nameInput, narrow.width()).adjusted(0, 4, 0, -4), white);
    EXPECT_NEAR(name.right() + 1, 18 * cell, 3);
    const QRect ok = PagePicture::areaOf(shown, QColor(SamplePages::okColour));
    EXPECT_NEAR(ok.left(), cell, 3);
    EXPECT_NEAR(ok.right() + 1, 18 * cell, 3);

    window->click(ok.center());
    ASSERT_TRUE(waitUntil([&] { return !requestsFor(QStringLiteral("next")).isEmpty(); }, 10000))
        << terminal.log().toStdString();
    const QJsonObject keys = requestsFor(QStringLiteral("next")).first()[QStringLiteral("keys")].toObject();
    EXPECT_EQ(keys[QStringLiteral("name")].toString(), QStringLiteral("Anna"));
    EXPECT_EQ(keys[QStringLiteral("qty")].toString(), QStringLiteral("12"));
}

} // namespace
