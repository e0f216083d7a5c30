#include "DisplayTerminal.h"

#include "SamplePages.h"

#include <QDeadlineTimer>
#include <QRegularExpression>
#include <QThread>

namespace {

struct ScreenCase {
    QSize screen;
    // The size the window is given afterwards, as a window manager would.
    QSize resized;
};

// The terminal on a landscape and a portrait screen with nothing but its own options: its window is
// the screen, the sample form is laid out on it, a resize lays it out again, and the on-screen
// keyboard lies in the window with a toast above it.
class ScreenSize : public DisplayTerminal, public ::testing::WithParamInterface<ScreenCase> {
protected:
    QSize screenSize() const override { return GetParam().screen; }
    QStringList terminalOptions() const override { return {}; }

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

    // The height of the keyboard the program last reported as shown; 0 when none.
    int reportedKeyboardHeight() const {
        static const QRegularExpression shown(QStringLiteral("keyboardDidShow\"? (\\d+)"));
        int height = 0;
        for (auto it = shown.globalMatch(terminal.log()); it.hasNext();)
            height = it.next().captured(1).toInt();
        return height;
    }

    // The keyboard panel: the largest window of the process other than the terminal's (the Done
    // button is one too), once it has the expected frame or the time is out.
    QRect waitForPanel(const QRect& expected, int milliseconds = 8000) {
        const QDeadlineTimer deadline(milliseconds);
        QRect panel;
        do {
            panel = QRect();
            for (const QRect& other : window->otherWindows(terminal.pid()))
                if (other.width() * other.height() > panel.width() * panel.height())
                    panel = other;
            if (panel == expected)
                return panel;
            QThread::msleep(50);
        } while (!deadline.hasExpired());
        return panel;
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

    // The keyboard comes up for the name and lies over the window's bottom, as wide as it.
    window->click(areaOf(SamplePages::nameInput, screen.width(), bodyTop).center());
    window->type(QStringLiteral("Anna"));
    EXPECT_EQ(waitForPanel(window->geometry()), window->geometry()) << terminal.log().toStdString();
    const int keyboard = reportedKeyboardHeight();
    EXPECT_GT(keyboard, 0) << terminal.log().toStdString();
    EXPECT_LT(keyboard, screen.height() / 2 + 1);

    // A refused letter shows its toast above the keyboard.
    window->click(areaOf(SamplePages::quantityInput, screen.width(), bodyTop).center());
    window->type(QStringLiteral("7a"));
    QRect toast;
    for (int tries = 0; tries < 40 && toast.isEmpty(); ++tries) {
        QThread::msleep(50);
        toast = PagePicture::areaOf(window->screen(), QColor(0x80, 0x80, 0x80));
    }
    window->screen().save(artifact(QStringLiteral("display-keyboard-%1.png").arg(sizeName(screen))));
    ASSERT_FALSE(toast.isEmpty()) << terminal.log().toStdString();
    EXPECT_LT(toast.bottom(), screen.height() - reportedKeyboardHeight());

    // A new size lays the page out again: bars and controls at the new width, the keyboard with
    // them, the typed name kept.
    const QSize resized = GetParam().resized;
    QThread::msleep(2500); // the toast goes
    window->resize(resized);
    EXPECT_EQ(waitForPanel(window->geometry()), window->geometry());
    QImage laidOut;
    QRect newHeader;
    for (int tries = 0; tries < 40 && newHeader.width() != resized.width(); ++tries) {
        QThread::msleep(50);
        laidOut = window->screenshot();
        newHeader = PagePicture::areaOf(laidOut, QColor(SamplePages::headerColour));
    }
    window->saveScreenshot(QStringLiteral("display-screen-%1-resized.png").arg(sizeName(screen)));
    EXPECT_EQ(laidOut.size(), resized);
    EXPECT_EQ(newHeader.width(), resized.width());
    const QRect name = areaOf(SamplePages::nameInput, resized.width(), newHeader.bottom() + 1);
    EXPECT_LE(name.right(), resized.width());

    // A tap on the bare page beside the name ends the editing and the keyboard goes; the page then
    // goes with what was typed before the resize.
    window->click(QPoint(resized.width() - 8, name.center().y()));
    for (int tries = 0; tries < 60 && !window->otherWindows(terminal.pid()).isEmpty(); ++tries)
        QThread::msleep(50);
    EXPECT_TRUE(window->otherWindows(terminal.pid()).isEmpty()) << "the keyboard goes";
    const QRect okNow = PagePicture::areaOf(window->screenshot(), QColor(SamplePages::okColour));
    ASSERT_FALSE(okNow.isEmpty()) << terminal.log().toStdString();
    window->click(okNow.center());
    const std::optional<QJsonObject> sent = waitForNext(5000);
    ASSERT_TRUE(sent) << terminal.log().toStdString();
    EXPECT_EQ((*sent)[QStringLiteral("name")].toString(), QStringLiteral("Anna"));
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
