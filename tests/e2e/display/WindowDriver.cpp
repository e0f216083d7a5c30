/*
 * Drives one X window from outside its process by running xdotool for input and ImageMagick's
 * import for pictures, each as a child process on the chosen display. find() has to succeed first,
 * because it stores the window id that pointer moves, screenshots, resizing and geometry are aimed
 * at. The button gestures share one timer that keeps them apart, while the wheel and the keys stay
 * outside it. A command that fails gives empty output, which the readers pass on as a null image,
 * a null rectangle or an empty list.
 */
#include "WindowDriver.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QGuiApplication>
#include <QProcess>
#include <QStyleHints>
#include <QThread>

namespace {

// A synced move waits until the pointer has moved, so one onto the point the pointer already rests
// on would wait for ever and the click after it would never come: the move steps beside it first.
QStringList pointer(const QString& window, const QPoint& at) {
    const QString y = QString::number(at.y());
    // For (100, 50) the pointer goes to (101, 50) and then to (100, 50). The first move is not
    // synced, since the pointer may already rest on that neighbour.
    return {"mousemove", "--window", window, QString::number(at.x() + 1), y, "mousemove",
            "--sync",    "--window", window, QString::number(at.x()),     y};
}

} // namespace

QString artifact(const QString& name) {
    const QString folder = QCoreApplication::applicationDirPath() + QStringLiteral("/../artifacts");
    QDir().mkpath(folder);
    return QDir(folder).absoluteFilePath(name);
}

QByteArray WindowDriver::run(const QString& program, const QStringList& arguments) const {
    QProcess process;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("DISPLAY"), display_);
    process.setProcessEnvironment(env);
    process.start(program, arguments);
    // False also when the program could not start or ran past ten seconds. The caller gets the
    // same empty array as from a command that printed nothing.
    const bool done = process.waitForFinished(10000) && process.exitStatus() == QProcess::NormalExit &&
                      process.exitCode() == 0;
    return done ? process.readAllStandardOutput() : QByteArray();
}

QString WindowDriver::xdotool(const QStringList& arguments) const {
    return QString::fromLocal8Bit(run(QStringLiteral("xdotool"), arguments));
}

// The program may map short-lived windows of the same name (a progress overlay); the main window
// is the largest.
bool WindowDriver::find(qint64 pid, const QString& title, int milliseconds) {
    const QDeadlineTimer deadline(milliseconds);
    while (!deadline.hasExpired()) {
        // A title is matched whole, as a regular expression, and %@ hands all the windows found to
        // getwindowgeometry.
        const QStringList lines =
            xdotool({"search", "--onlyvisible", "--pid", QString::number(pid), "--name",
                     QStringLiteral("^%1$").arg(title), "getwindowgeometry", "--shell", "%@"})
                .split(QLatin1Char('\n'), Qt::SkipEmptyParts);
        QString window;
        int width = 0;
        int largest = 0;
        for (const QString& line : lines) {
            const QString value = line.section(QLatin1Char('='), 1);
            if (line.startsWith(QLatin1String("WINDOW=")))
                window = value;
            else if (line.startsWith(QLatin1String("WIDTH=")))
                width = value.toInt();
            else if (line.startsWith(QLatin1String("HEIGHT=")) && width * value.toInt() > largest) {
                // HEIGHT comes last of a window's lines, so its id and width are known here. A 200
                // x 50 overlay counts 10000 and gives way to a 375 x 667 window with 250125; on a
                // tie the first stays.
                largest = width * value.toInt();
                window_ = window;
            }
        }
        if (largest > 0)
            return true;
        QThread::msleep(100);
    }
    return false;
}

void WindowDriver::click(const QPoint& at) {
    keepApartFromLastClick();
    xdotool(pointer(window_, at) + QStringList{"click", "1"});
    // Started once xdotool has returned, so the interval runs from the click itself and not from
    // the wait before it.
    sinceLastClick_.start();
}

void WindowDriver::doubleClick(const QPoint& at, int gapMs) {
    keepApartFromLastClick();
    xdotool(pointer(window_, at) +
            QStringList{"click", "--repeat", "2", "--delay", QString::number(gapMs), "1"});
    sinceLastClick_.start();
}

void WindowDriver::press(const QPoint& at, int milliseconds) {
    keepApartFromLastClick();
    xdotool(pointer(window_, at) + QStringList{"mousedown", "1"});
    // The X server holds the button down between the two xdotool runs, so the press lasts at least
    // this long.
    QThread::msleep(static_cast<unsigned long>(milliseconds));
    xdotool({"mouseup", "1"});
    sinceLastClick_.start();
}

void WindowDriver::keepApartFromLastClick() {
    if (!sinceLastClick_.isValid())
        return;
    // With an interval of 400 ms and 150 ms gone, 250 ms are left to sleep; a negative rest means
    // no wait.
    const qint64 rest = QGuiApplication::styleHints()->mouseDoubleClickInterval() - sinceLastClick_.elapsed();
    if (rest > 0)
        QThread::msleep(static_cast<unsigned long>(rest));
}

void WindowDriver::wheelDown(const QPoint& at, int notches) {
    xdotool(pointer(window_, at) + QStringList{"click", "--repeat", QString::number(notches), "5"});
}

void WindowDriver::drag(const QList<QPoint>& stroke) {
    if (stroke.isEmpty())
        return;
    keepApartFromLastClick();
    xdotool(pointer(window_, stroke.first()) + QStringList{"mousedown", "1"});
    // Each point is a move of its own while the button is down; a stroke of one point ends as a
    // plain click.
    for (qsizetype i = 1; i < stroke.size(); ++i)
        xdotool(pointer(window_, stroke[i]));
    xdotool({"mouseup", "1"});
    sinceLastClick_.start();
}

void WindowDriver::type(const QString& text) {
    // No window is named, so the keystrokes go to whichever window has the focus.
    xdotool({"type", "--delay", "30", text});
}

void WindowDriver::key(const QString& keyName) {
    xdotool({"key", keyName});
}

QImage WindowDriver::screenshot() const {
    return QImage::fromData(run(QStringLiteral("import"), {"-silent", "-window", window_, "ppm:-"}), "PPM");
}

QImage WindowDriver::saveScreenshot(const QString& name) const {
    const QImage image = screenshot();
    image.save(artifact(name));
    return image;
}

QList<std::pair<QString, QRect>> WindowDriver::frames(const QStringList& search) const {
    QList<std::pair<QString, QRect>> found;
    QRect frame;
    QString window;
    const QStringList query = search.isEmpty() ? QStringList{"getwindowgeometry", "--shell", window_}
                                               : search + QStringList{"getwindowgeometry", "--shell", "%@"};
    for (const QString& line : xdotool(query).split(QLatin1Char('\n'))) {
        const int value = line.section(QLatin1Char('='), 1).toInt();
        if (line.startsWith(QLatin1String("WINDOW="))) {
            window = line.section(QLatin1Char('='), 1);
        } else if (line.startsWith(QLatin1String("X="))) {
            frame.moveLeft(value);
        } else if (line.startsWith(QLatin1String("Y="))) {
            frame.moveTop(value);
        } else if (line.startsWith(QLatin1String("WIDTH="))) {
            frame.setWidth(value);
        } else if (line.startsWith(QLatin1String("HEIGHT="))) {
            frame.setHeight(value);
            // The one rectangle is refilled for each window and copied out at HEIGHT, the last
            // value needed.
            found.append({window, frame});
        }
    }
    return found;
}

QRect WindowDriver::geometry() const {
    const auto found = frames({});
    return found.isEmpty() ? QRect() : found.first().second;
}

QList<QRect> WindowDriver::otherWindows(qint64 pid) const {
    QList<QRect> others;
    // Ids are compared as text, as xdotool printed them both here and in find().
    for (const auto& [window, frame] : frames({"search", "--onlyvisible", "--pid", QString::number(pid)}))
        if (window != window_)
            others.append(frame);
    return others;
}

void WindowDriver::resize(const QSize& size) {
    xdotool({"windowsize", "--sync", window_, QString::number(size.width()), QString::number(size.height())});
}

QImage WindowDriver::screen() const {
    return QImage::fromData(run(QStringLiteral("import"), {"-silent", "-window", "root", "ppm:-"}), "PPM");
}
