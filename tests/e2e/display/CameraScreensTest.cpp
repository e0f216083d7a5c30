#include "ColourCodePictures.h"
#include "DisplayTerminal.h"

#include <QCameraDevice>
#include <QMediaDevices>
#include <QThread>

namespace {

const char* const pageColour = "#ECEFF1";

struct WindowCase {
    const char* name;
    QSize screen;
    QStringList options;
    QSize window;
};

// The camera-side screens on a 1280 x 800 tablet screen and in a phone-sized window, on a machine
// without a camera (the colour code screen reads the sample pictures instead).
class CameraScreens : public DisplayTerminal, public ::testing::WithParamInterface<WindowCase> {
protected:
    QSize screenSize() const override { return GetParam().screen; }
    QStringList terminalOptions() const override { return GetParam().options + extraOptions; }

    void SetUp() override {
        DisplayTerminal::SetUp();
        if (!QMediaDevices::defaultVideoInput().isNull())
            GTEST_SKIP() << "this machine has a camera";
    }

    // Starts the terminal on a start page holding this one input.
    void launchWith(const InputEntity& input) {
        XMLEntity header = pageHeader();
        header.bgColor = QLatin1String(pageColour);
        write(QStringLiteral("index"), PageStreamBuilder().header(header).add(input).data());
        launch();
    }

    QString shotName(const QString& what) const {
        return QStringLiteral("camera-screens-%1-%2.png").arg(what, QLatin1String(GetParam().name));
    }
    QRect windowRect() const { return QRect(QPoint(0, 0), GetParam().window); }

    // The box of the pixels inside the area that are this light or lighter (dark or darker when
    // lightness is negative): the pixels of a white or black text; empty when none.
    static QRect inkIn(const QImage& shot, const QRect& area, int lightness) {
        QRect box;
        for (int y = area.top(); y <= area.bottom(); ++y)
            for (int x = area.left(); x <= area.right(); ++x) {
                const int l = QColor(shot.pixel(x, y)).lightness();
                if (lightness >= 0 ? l >= lightness : l <= -lightness)
                    box |= QRect(x, y, 1, 1);
            }
        return box;
    }

    QStringList extraOptions;
};

// The blue confirm and cancel buttons of the colour code screen.
const QColor colourCodeButton(0x3d, 0x7f, 0xf5);
// The list of identifiers read, and the border of each row's field.
const QColor colourCodeList(0xef, 0xef, 0xef);
const QColor colourCodeField(0xb4, 0xb4, 0xb4);

// The README's colour code walkthrough: the sample pictures read, every part of the screen shows
// whole: the buttons with their captions, the total above the list, the three rows of the list.
TEST_P(CameraScreens, TheColourCodeScreenShowsEveryPartWhole) {
    QTemporaryDir pictures;
    ASSERT_TRUE(ColourCodePictures::writeSampleFolder(pictures.path()));
    extraOptions = {QStringLiteral("--camera-pictures"), pictures.path()};
    InputEntity codes = gridInput(QStringLiteral("codes"), 1, 2, 4, 17);
    codes.bar = 5; // reads colour codes: the screen opens when it takes the focus
    launchWith(codes);
    ASSERT_TRUE(waitUntil([&] { return terminal.log().contains(QStringLiteral("\"5\"")); }, 20000))
        << terminal.log().toStdString();
    QThread::msleep(500);
    const QImage shot = window->saveScreenshot(shotName(QStringLiteral("colour-code")));

    const QRect buttons = PagePicture::areaOf(shot, colourCodeButton);
    ASSERT_FALSE(buttons.isEmpty()) << terminal.log().toStdString();
    EXPECT_TRUE(windowRect().contains(buttons));
    // The first of the two, inside its rounded corners.
    const QRect confirm(buttons.left() + 6, buttons.top(), (buttons.width() - 8) / 2 - 12, buttons.height());
    const QRect captions = inkIn(shot, confirm, 230);
    ASSERT_FALSE(captions.isEmpty());
    EXPECT_GT(captions.top(), buttons.top() + 2) << "captions cut at the top";
    EXPECT_LT(captions.bottom(), buttons.bottom() - 2) << "captions cut at the bottom";

    // The list's background at the window's right edge, up from the buttons.
    const int edge = windowRect().right();
    const auto isList = [&](int y) {
        return PagePicture::pixelsOf(shot.copy(edge, y, 1, 1), colourCodeList) == 1;
    };
    int bottom = buttons.top() - 1;
    while (bottom > 0 && !isList(bottom))
        --bottom;
    int top = bottom;
    while (top > 0 && isList(top - 1))
        --top;
    const QRect list(0, top, edge + 1, bottom - top + 1);
    ASSERT_TRUE(isList(bottom)) << "the list is not on the screen";
    EXPECT_GE(list.height(), 3 * 60);
    const QImage rowEdges = shot.copy(0, list.top(), 8, list.height());
    EXPECT_GE(PagePicture::pixelsOf(rowEdges, colourCodeField), 3 * 30) << "three rows";

    // "合计 3 个" stands above the list, its foot clear of it.
    const QRect total = inkIn(shot, QRect(0, 0, shot.width() / 2, list.top()), -64);
    ASSERT_FALSE(total.isEmpty());
    EXPECT_LT(total.bottom(), list.top() - 1);
}

// The light fill of the camera strip's buttons over the black of a strip without a camera.
const QColor stripButton(217, 217, 217);

// The page's camera strip opened by an input that scans with the camera: its Cancel and torch buttons
// are buttons a finger hits, and a tap low on Cancel closes the strip.
TEST_P(CameraScreens, TheCameraStripButtonsAreFingerSized) {
    InputEntity item = gridInput(QStringLiteral("item"), 1, 2, 4, 17);
    item.bar = 23; // the strip opens when the input takes the focus
    launchWith(item);
    // The window's outer quarters, clear of the strip's notice in its middle.
    const QRect left(0, 0, windowRect().width() / 4, windowRect().height());
    const QRect right = left.translated(windowRect().width() - left.width(), 0);
    const QImage shot = waitForColour(stripButton, left, 44 * 44, 10000);
    window->saveScreenshot(shotName(QStringLiteral("strip")));
    ASSERT_FALSE(shot.isNull()) << terminal.log().toStdString();
    const QRect cancel = PagePicture::areaOf(shot.copy(left), stripButton);
    const QRect torch = PagePicture::areaOf(shot.copy(right), stripButton).translated(right.topLeft());
    for (const QRect& fill : {cancel, torch}) {
        const QRect button = fill.adjusted(-1, -1, 1, 1); // with its border
        EXPECT_GE(button.width(), 44);
        EXPECT_GE(button.height(), 44);
        EXPECT_TRUE(windowRect().contains(button));
        EXPECT_FALSE(inkIn(shot, fill.adjusted(8, 8, -8, -8), -64).isEmpty()) << "the title";
    }
    EXPECT_EQ(cancel.bottom(), torch.bottom());

    window->click({cancel.center().x(), cancel.bottom() - 6});
    // Without a camera the strip is black behind its buttons; the page has no black.
    EXPECT_TRUE(waitUntil([&] { return PagePicture::pixelsOf(window->screenshot(), Qt::black) == 0; }))
        << "the strip is still open";
    window->saveScreenshot(shotName(QStringLiteral("strip-closed")));
}

// A camera input on a machine without a camera: its capture screen says so over the page, then
// closes by itself and the page shows again.
TEST_P(CameraScreens, TheCaptureScreenShowsTheCameraNoticeBeforeItCloses) {
    InputEntity photo = gridInput(QStringLiteral("photo"), 1, 2, 4, 12);
    photo.type = 7; // the camera input
    launchWith(photo);
    // The camera button's grey outline.
    const QImage page = waitForColour(QColor(0x88, 0x88, 0x88), {}, 100, 10000);
    ASSERT_FALSE(page.isNull()) << terminal.log().toStdString();
    const QRect camera = PagePicture::areaOf(page, QColor(0x88, 0x88, 0x88));
    window->click(camera.center());

    const int whole = windowRect().width() * windowRect().height();
    // The notice stays two seconds from when the screen opens, however long the opening took.
    const QImage notice = waitForColour(Qt::black, {}, whole / 2, 10000);
    ASSERT_FALSE(notice.isNull()) << "no capture screen; the log:\n" << terminal.log().toStdString();
    window->saveScreenshot(shotName(QStringLiteral("capture-notice")));
    const QRect middle(0, windowRect().height() / 4, windowRect().width(), windowRect().height() / 2);
    EXPECT_FALSE(inkIn(notice, middle, 200).isEmpty()) << "the notice's text";
    EXPECT_FALSE(waitForColour(QColor(QLatin1String(pageColour)), {}, whole / 2, 10000).isNull())
        << "the page is not back";
}

INSTANTIATE_TEST_SUITE_P(
    TabletAndPhone, CameraScreens,
    ::testing::Values(
        WindowCase{"1280x800", {1280, 800}, {QStringLiteral("--no-on-screen-keyboard")}, {1280, 800}},
        WindowCase{"375x667", {800, 1000}, TerminalProgram::phoneOptions(), {375, 667}}),
    [](const ::testing::TestParamInfo<WindowCase>& info) { return std::string("Window") + info.param.name; });

} // namespace
