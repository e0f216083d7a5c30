#include "DisplayTerminal.h"

#include <QTcpServer>

namespace {

const QColor pageColour(0x20, 0x90, 0x90);
// The alert's box and the lines above its buttons.
const QColor boxColour(0xF2, 0xF2, 0xF2);
const QColor lineColour(0xC8, 0xC8, 0xC8);

int freePort() {
    QTcpServer probe;
    probe.listen(QHostAddress::LocalHost, 0);
    return probe.serverPort();
}

// The rows of the box where a button's top line runs across it.
QList<int> buttonLines(const QImage& shot, const QRect& box) {
    QList<int> lines;
    for (int y = box.top(); y <= box.bottom(); ++y)
        if (PagePicture::pixelsOf(shot.copy(box.left(), y, box.width(), 1), lineColour) > box.width() / 2)
            lines.append(y);
    return lines;
}

class ErrorDialog : public DisplayTerminal {};

TEST_F(ErrorDialog, ServerDownShowsTheDialogAndRetryReachesTheServerOnceItRuns) {
    write(QStringLiteral("index"), colourPage(pageColour.name()));
    const int port = freePort();
    startTerminal(port);
    const QImage boxShown = waitForColour(boxColour, {}, 2000);
    ASSERT_FALSE(boxShown.isNull()) << terminal.log().toStdString();
    const QRect shownBox = PagePicture::areaOf(boxShown, boxColour);
    // The box can show before its button lines are drawn: wait for both lines.
    const QImage shot = waitForColour(lineColour, shownBox, shownBox.width() * 3 / 2);
    ASSERT_FALSE(shot.isNull()) << terminal.log().toStdString();
    window->saveScreenshot(QStringLiteral("display-error-dialog.png"));
    const QRect box = PagePicture::areaOf(shot, boxColour);
    const QList<int> lines = buttonLines(shot, box);
    ASSERT_FALSE(lines.isEmpty());

    ASSERT_TRUE(server.start(pages.path(), {"--port", QString::number(port)}));
    // Retry is the last button of the dialog of a failed start request.
    window->click(QPoint(box.center().x(), (lines.last() + box.bottom()) / 2));
    ASSERT_FALSE(waitForColour(pageColour).isNull()) << terminal.log().toStdString();
    window->saveScreenshot(QStringLiteral("display-error-retried.png"));
    EXPECT_EQ(requestsFor(QStringLiteral("index")).size(), 1);
}

} // namespace
