#include "DisplayTerminal.h"

#include "SamplePages.h"

#include <QDeadlineTimer>
#include <QThread>

namespace {

struct ScreenCase {
    QSize screen;
    // The size the window is given afterwards, as a window manager would.
    QSize resized;
};

// The terminal on a landscape and a portrait screen with no window size given: its window is the
// screen, the sample form is laid out on it, and a resize lays it out again keeping what was typed.
class ScreenSize : public DisplayTerminal, public ::testing::WithParamInterface<ScreenCase> {
protected:
    QSize screenSize() const override { return GetParam().screen; }
    // Typed with the X keyboard unless a case brings the on-screen one.
    QStringList terminalOptions() const override {
        return onScreenKeyboard ? QStringList() : QStringList{QStringLiteral("--no-on-screen-keyboard")};
    }

    QString sizeName(const QSize& size) const {
        return QStringLiteral("%1x%2").arg(size.width()).arg(size.height());
    }

    // The window area of a place of the sample form on a window of this width: layout 1 has 20
    // columns, rows of 48 px on a tablet-sized screen, and the body starts below the header bar.
    static QRect areaOf(SamplePages::Place place, int width, int bodyTop) {
        const double cell = width / 20.0;
        const int top = bodyTop + int(48 * (place.row - 1) / 2);
        return QRectF((place.column - 1) * cell, top, place.width * cell, 48).toRect();
    }

    // The sample form's request to "next" within the time.
    std::optional<QJsonObject> waitForNext(int milliseconds) {
        const QDeadlineTimer deadline(milliseconds);
        do {
            const QList<QJsonObject> sent = requestsFor(QStringLiteral("next"));
            if (!sent.isEmpty())
                return sent.first()[QStringLiteral("keys")].toObject();
            QThread::msleep(50);
        } while (!deadline.hasExpired());
        return std::nullopt;
    }

    // The background of the on-screen keyboard's keys, and the fill of a focused input.
    static inline const QColor keyboardColour{0x26, 0x32, 0x38};
    static inline const QColor focusedInputColour{0xFF, 0xFF, 0xCC};
    bool onScreenKeyboard = false;

    // The keyboard's background band at the bottom of the picture, across its whole width: the rows up
    // from the bottom whose outer pixels have the keyboard's colour (the Done key covers a lower left
    // corner).
    static QRect keyboardBand(const QImage& picture) {
        const auto isKeyboard = [&](int x, int y) { return QColor(picture.pixel(x, y)) == keyboardColour; };
        const int right = picture.width() - 2;
        int top = picture.height();
        while (top > 0 && isKeyboard(right, top - 1))
            --top;
        if (top == picture.height() || !isKeyboard(1, top))
            return {};
        return QRect(0, top, picture.width(), picture.height() - top);
    }
};

TEST_P(ScreenSize, TheWindowIsTheScreenAndFollowsItsSize) {
    const QSize screen = GetParam().screen;
    launch();
    const QImage form = waitForColour(QColor(SamplePages::okColour), {}, 2000);
    ASSERT_FALSE(form.isNull()) << terminal.log().toStdString();
    window->saveScreenshot(QStringLiteral("display-screen-%1.png").arg(sizeName(screen)));

    EXPECT_EQ(window->geometry(), QRect(QPoint(0, 0), screen));
    EXPECT_EQ(form.size(), screen);
    const QRect header = PagePicture::areaOf(form, QColor(SamplePages::headerColour));
    EXPECT_EQ(header.left(), 0);
    EXPECT_EQ(header.width(), screen.width());
    const int bodyTop = header.bottom() + 1;
    // The commit button spans columns 2 to 18 of 20 at any width.
    const QRect ok = PagePicture::areaOf(form, QColor(SamplePages::okColour));
    const QRect okPlace = areaOf(SamplePages::okButton, screen.width(), bodyTop);
    EXPECT_NEAR(ok.left(), okPlace.left(), 3);
    EXPECT_NEAR(ok.right(), okPlace.right(), 3);

    window->click(areaOf(SamplePages::nameInput, screen.width(), bodyTop).center());
    window->type(QStringLiteral("Anna"));

    // A refused letter shows its toast above the keyboard.
    window->click(areaOf(SamplePages::quantityInput, screen.width(), bodyTop).center());
    window->type(QStringLiteral("7a"));
    QRect toast;
    for (const QDeadlineTimer deadline(10000); toast.isEmpty() && !deadline.hasExpired();) {
        QThread::msleep(50);
        toast = PagePicture::areaOf(window->screen(), QColor(0x80, 0x80, 0x80));
    }
    window->screen().save(artifact(QStringLiteral("display-toast-%1.png").arg(sizeName(screen))));
    ASSERT_FALSE(toast.isEmpty()) << terminal.log().toStdString();

    // A new size lays the page out again: bars and controls at the new width, the typed name kept.
    const QSize resized = GetParam().resized;
    QThread::msleep(2500); // the toast goes
    window->resize(resized);
    QImage laidOut;
    QRect newHeader;
    for (const QDeadlineTimer deadline(10000);
         newHeader.width() != resized.width() && !deadline.hasExpired();) {
        QThread::msleep(50);
        laidOut = window->screenshot();
        newHeader = PagePicture::areaOf(laidOut, QColor(SamplePages::headerColour));
    }
    window->saveScreenshot(QStringLiteral("display-screen-%1-resized.png").arg(sizeName(screen)));
    EXPECT_EQ(laidOut.size(), resized);
    EXPECT_EQ(newHeader.width(), resized.width());
    const QRect name = areaOf(SamplePages::nameInput, resized.width(), newHeader.bottom() + 1);
    EXPECT_LE(name.right(), resized.width());

    const QRect okNow = PagePicture::areaOf(window->screenshot(), QColor(SamplePages::okColour));
    ASSERT_FALSE(okNow.isEmpty()) << terminal.log().toStdString();
    window->click(okNow.center());
    const std::optional<QJsonObject> sent = waitForNext(5000);
    ASSERT_TRUE(sent) << terminal.log().toStdString();
    EXPECT_EQ((*sent)[QStringLiteral("name")].toString(), QStringLiteral("Anna"));
}

// The keyboard is the window's: brought up for the quantity, it lies at the window's bottom, as wide
// as the window, with the quantity above it. The toast of a refused letter shows above where it lies.
TEST_P(ScreenSize, TheKeyboardLiesInsideTheWindowBelowTheFocusedInputAndTheToast) {
    onScreenKeyboard = true;
    const QSize screen = GetParam().screen;
    launch();
    const QImage form = waitForColour(QColor(SamplePages::okColour), {}, 2000);
    ASSERT_FALSE(form.isNull()) << terminal.log().toStdString();
    const int bodyTop = PagePicture::areaOf(form, QColor(SamplePages::headerColour)).bottom() + 1;

    window->click(areaOf(SamplePages::quantityInput, screen.width(), bodyTop).center());
    const QRect bottomRows(0, screen.height() - 4, screen.width(), 4);
    const QImage shown = waitForColour(keyboardColour, bottomRows, screen.width() * 2, 5000);
    ASSERT_FALSE(shown.isNull()) << terminal.log().toStdString();
    window->saveScreenshot(QStringLiteral("display-keyboard-%1.png").arg(sizeName(screen)));
    const QRect keys = keyboardBand(shown);
    EXPECT_EQ(keys.bottom(), screen.height() - 1);
    EXPECT_GT(keys.top(), screen.height() / 3);
    const QRect quantity = PagePicture::areaOf(shown, focusedInputColour);
    ASSERT_FALSE(quantity.isEmpty());
    EXPECT_LT(quantity.bottom(), keys.top());

    window->type(QStringLiteral("7a"));
    QRect toast;
    QImage toasted;
    for (const QDeadlineTimer deadline(10000); toast.isEmpty() && !deadline.hasExpired();) {
        QThread::msleep(50);
        toasted = window->screenshot();
        // Grey is also among the keys' edges: the toast is looked for above them.
        toast = PagePicture::areaOf(toasted.copy(0, 0, screen.width(), keys.top()), QColor(0x80, 0x80, 0x80));
    }
    toasted.save(artifact(QStringLiteral("display-keyboard-toast-%1.png").arg(sizeName(screen))));
    ASSERT_FALSE(toast.isEmpty()) << terminal.log().toStdString();
    EXPECT_LT(toast.bottom(), keys.top());
}

INSTANTIATE_TEST_SUITE_P(LandscapeAndPortrait, ScreenSize,
                         ::testing::Values(ScreenCase{{1280, 800}, {1024, 700}},
                                           ScreenCase{{800, 1280}, {700, 1000}}),
                         [](const ::testing::TestParamInfo<ScreenCase>& info) {
                             return QStringLiteral("Screen%1x%2")
                                 .arg(info.param.screen.width())
                                 .arg(info.param.screen.height())
                                 .toStdString();
                         });

} // namespace
