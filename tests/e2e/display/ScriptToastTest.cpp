/*
 * Serves a page whose onload script shows a long message, then measures the message's grey box in
 * a picture of the window. Each ToastCase sets up the screen and program options through the
 * fixture's overrides, and the box is checked against the window size that case expects.
 */
#include "DisplayTerminal.h"

#include <cstdlib>

namespace {

// The toast's grey; nothing else on the page has it.
const QColor toastGrey(0x80, 0x80, 0x80);

struct ToastCase {
    // Goes into the screenshot's file name and, after "Window", into the test name, so only
    // letters, digits and underscores fit.
    const char* name;
    QSize screen;
    QStringList options;
    // Only compared against, never applied: the options must yield a window of this size.
    QSize window;
};

// A page whose script shows a message too long for one line of a phone's window, on a 1280 x 800
// screen and in a phone-sized window.
class ScriptToast : public DisplayTerminal, public ::testing::WithParamInterface<ToastCase> {
protected:
    QSize screenSize() const override { return GetParam().screen; }
    QStringList terminalOptions() const override { return GetParam().options; }
};

TEST_P(ScriptToast, TheMessageStandsCentredOnTheWindowAndWhollyInsideIt) {
    SettingEntity script;
    script.name = QStringLiteral("SCRIPTFILE");
    script.value = QStringLiteral("toast.js");
    write(QStringLiteral("index"), PageStreamBuilder().header(pageHeader()).add(script).data());
    writeScript(QStringLiteral("toast.js"),
                "function onload() {\n"
                "  page.showTextMessage('The quantity entered is larger than what the order allows "
                "for this article; count the goods again before they are put away in the store.', 50);\n"
                "}\n");
    launch();

    const QImage shot = waitForColour(toastGrey, {}, 500);
    ASSERT_FALSE(shot.isNull()) << terminal.log().toStdString();
    window->saveScreenshot(QStringLiteral("script-toast-%1.png").arg(QLatin1String(GetParam().name)));
    // Measured in the picture that showed the grey, as the toast may be gone from a later one.
    const QRect toast = PagePicture::areaOf(shot, toastGrey);
    // One pixel is kept free on each side: for 375 x 667, columns 1 to 373, so a toast cut off at
    // an edge fails.
    const QRect inside = QRect(QPoint(0, 0), GetParam().window).adjusted(1, 1, -1, -1);
    EXPECT_TRUE(inside.contains(toast))
        << "the toast at " << toast.x() << "," << toast.y() << " " << toast.width() << "x" << toast.height();
    // A centred box's edges add up to the width less one, such as 20 + 354 = 374 for 375; the sum
    // doubles any shift, so 4 allows about two pixels.
    EXPECT_LE(std::abs(toast.left() + toast.right() - GetParam().window.width()), 4)
        << "centred on the window; the toast from " << toast.left() << " to " << toast.right();
}

INSTANTIATE_TEST_SUITE_P(
    TabletAndPhone, ScriptToast,
    ::testing::Values(
        ToastCase{"1280x800", {1280, 800}, {QStringLiteral("--no-on-screen-keyboard")}, {1280, 800}},
        ToastCase{"375x667", {800, 1000}, TerminalProgram::phoneOptions(), {375, 667}}),
    [](const ::testing::TestParamInfo<ToastCase>& info) { return std::string("Window") + info.param.name; });

} // namespace
