/*
 * Gives each display test a private X server, a folder of fixture pages, a page server and the
 * terminal program, then drives that program through clicks and screenshots. Pages are written
 * first, the server starts on their folder, and the program starts against its port; a case may
 * instead start the program alone and the server later. Progress is judged by polling the screen
 * for colours, so the page builders at the end paint controls in colours a test can look up.
 */
#include "DisplayTerminal.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QThread>

namespace {

// Names the log and screenshots of the running case, so it needs a test in progress: outside one
// there is no test info to read. A suite "ScreenAndPhone/GridPageOnScreen" becomes
// "ScreenAndPhone-GridPageOnScreen".
QString testName() {
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    // Parameterised cases have "/" in their names; artifacts stay in one folder.
    return QStringLiteral("%1.%2")
        .arg(info->test_suite_name(), info->name())
        .replace(QLatin1Char('/'), QLatin1Char('-'));
}

} // namespace

void DisplayTerminal::SetUp() {
    ASSERT_TRUE(pages.isValid());
    ASSERT_TRUE(x.start(screenSize())) << x.errorText().toStdString();
    // Built here rather than as a plain member because the display is known only once the X server
    // has started.
    window = std::make_unique<WindowDriver>(x.display());
}

void DisplayTerminal::TearDown() {
    // A case that failed or ended before starting the program has no run to judge.
    if (!terminal.wasStarted())
        return;
    EXPECT_TRUE(terminal.isRunning()) << "the program ended; its log:\n" << terminal.log().toStdString();
    EXPECT_EQ(terminal.sanitizerReport(), QString()) << terminal.log().toStdString();
}

void DisplayTerminal::write(const QString& name, const QByteArray& page) {
    QFile file(pages.filePath(name));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(page);
}

void DisplayTerminal::writeScript(const QString& name, const QByteArray& text) {
    const QString folder = terminal.documents() + QStringLiteral("/Download");
    ASSERT_TRUE(QDir().mkpath(folder));
    QFile file(folder + QLatin1Char('/') + name);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(text);
}

void DisplayTerminal::startServer() {
    ASSERT_TRUE(server.start(pages.path()));
}

void DisplayTerminal::startTerminal(int port) {
    ASSERT_TRUE(
        terminal.start(x.display(), port, artifact(testName() + QStringLiteral(".log")), terminalOptions()));
    ASSERT_TRUE(window->find(terminal.pid(), QStringLiteral("Tarvo"))) << terminal.log().toStdString();
}

void DisplayTerminal::launch() {
    // The server comes first, since its port is known only once it listens.
    startServer();
    startTerminal(server.port());
}

QImage DisplayTerminal::waitForColour(const QColor& colour, const QRect& area, int pixels, int milliseconds) {
    QElapsedTimer clock;
    clock.start();
    QImage shot;
    do {
        shot = window->screenshot();
        const QImage part = area.isEmpty() ? shot : shot.copy(area);
        // The null check stands first so that a failed screenshot counts as a miss even when
        // `pixels` is 0.
        if (!shot.isNull() && PagePicture::pixelsOf(part, colour) >= pixels)
            return shot;
        QThread::msleep(10);
    } while (clock.elapsed() < milliseconds);
    // What the screen showed instead, for the one who reads the failure.
    shot.save(artifact(testName() + QStringLiteral("-missing-%1.png").arg(colour.name().mid(1))));
    return QImage();
}

QImage DisplayTerminal::stillScreenshot(int milliseconds) {
    QImage last;
    int alike = 0;
    waitUntil(
        [&] {
            const QImage shot = window->screenshot();
            // Counts matches with the shot before: three equal shots give 0, 1, 2. A null or
            // differing shot sets the count back to 0.
            alike = !shot.isNull() && shot == last ? alike + 1 : 0;
            last = shot;
            return alike >= 2;
        },
        milliseconds);
    // On a timeout this is simply the latest shot, perhaps still changing or null; callers aren't
    // told.
    return last;
}

bool DisplayTerminal::clickToNextPage(const QPoint& at, const QColor& nextPage, const QRect& area) {
    QElapsedTimer clock;
    clock.start();
    // The clock already runs here, so the figure includes the click itself as well as the polling
    // and screenshot time.
    window->click(at);
    if (waitForColour(nextPage, area).isNull())
        return false;
    const qint64 elapsed = clock.elapsed();
    RecordProperty("commit_to_next_page_ms", int(elapsed));
    std::printf("commit-to-next-page: %lld ms\n", static_cast<long long>(elapsed));
    return true;
}

QList<QJsonObject> DisplayTerminal::requestsFor(const QString& page) const {
    return server.requestsFor(page);
}

bool DisplayTerminal::staysUp(int milliseconds) {
    QThread::msleep(milliseconds);
    return terminal.isRunning();
}

bool DisplayTerminal::clickUntil(const QPoint& at, const std::function<bool()>& condition, int milliseconds) {
    QElapsedTimer clock;
    clock.start();
    QElapsedTimer sinceClick;
    // The condition is tested before any click, so nothing is clicked if it already holds.
    while (!condition()) {
        if (clock.hasExpired(milliseconds))
            return false;
        // An invalid timer means no click yet, so the first goes out at once; later ones wait 700
        // ms, while the condition is still polled about every 20 ms.
        if (!sinceClick.isValid() || sinceClick.hasExpired(700)) {
            window->click(at);
            sinceClick.start();
        }
        QThread::msleep(20);
    }
    return true;
}

ButtonEntity colouredButton(int kind, const QString& url, int x, int y, int columns, const QString& colour) {
    ButtonEntity e;
    e.type = kind;
    e.url = url;
    e.value = url;
    e.point_x = x;
    e.point_y = y;
    e.size = 1;
    e.width = columns;
    e.height = 2;
    e.bgColor = colour;
    e.fgColor = QStringLiteral("#FFFFFF");
    return e;
}

InputEntity gridInput(const QString& param, int format, int x, int y, int columns) {
    InputEntity e;
    e.type = 1;
    e.format = format;
    e.param = param;
    e.point_x = x;
    e.point_y = y;
    e.size = 1;
    e.width = columns;
    return e;
}

XMLEntity pageHeader() {
    XMLEntity header;
    header.bitmap = 1;
    return header;
}

QByteArray pageWithButton(const ButtonEntity& button) {
    return pageWithButtons({button});
}

QByteArray pageWithButtons(const QList<ButtonEntity>& buttons) {
    // The page's first button takes the focus look, so a plain one comes first, out of the way.
    ButtonEntity first = colouredButton(1, QStringLiteral("index"), 1, 12, 4, QString());
    first.height = 1;
    PageStreamBuilder page;
    page.header(pageHeader()).add(first);
    for (const ButtonEntity& button : buttons)
        page.add(button);
    return page.data();
}

// The button's place and size must match colourBand in the header: both use 1, 1, 20 columns and
// the two rows colouredButton sets.
QByteArray colourPage(const QString& colour) {
    return pageWithButton(colouredButton(1, QStringLiteral("index"), 1, 1, 20, colour));
}
