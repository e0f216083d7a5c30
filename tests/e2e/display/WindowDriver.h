#pragma once

#include <QElapsedTimer>
#include <QImage>
#include <QPoint>
#include <QRect>
#include <QSize>
#include <QString>
#include <QStringList>

// The path of a file under the build folder's artifacts, which is created when missing.
QString artifact(const QString& name);

// Real X input and screenshots for one top-level window, through xdotool (XTEST events, as a
// keyboard and a mouse give them) and ImageMagick's import.
class WindowDriver {
public:
    explicit WindowDriver(QString display) : display_(std::move(display)) {}

    // Waits for the visible window of this title that the process maps; false when none came.
    bool find(qint64 pid, const QString& title, int milliseconds = 20000);
    // Points are in window coordinates. A click comes no sooner than the double-click interval
    // after the last one, as a hand's deliberate taps do: one within it, on what the last one
    // brought, is the second tap of a double tap.
    void click(const QPoint& at);
    void doubleClick(const QPoint& at, int gapMs);
    // A press that rests where it is for the time before it lifts, as a finger held on a control.
    void press(const QPoint& at, int milliseconds);
    void wheelDown(const QPoint& at, int notches);
    void type(const QString& text);
    void key(const QString& keyName);
    // The window as it is on the screen; a null image when it could not be taken.
    QImage screenshot() const;
    // The screenshot, also saved under the build folder's artifacts as this name.
    QImage saveScreenshot(const QString& name) const;
    QString windowId() const { return window_; }
    // The window's frame on the screen.
    QRect geometry() const;
    // The frames of the other visible windows of the process (an input method's panel).
    QList<QRect> otherWindows(qint64 pid) const;
    // Gives the window a new size, as a window manager would.
    void resize(const QSize& size);
    // The whole screen, other windows included.
    QImage screen() const;
    // A stroke of the left button through the points, as a hand draws it; it keeps apart from the
    // clicks as they do from each other.
    void drag(const QList<QPoint>& stroke);

private:
    // The frames of the windows the search finds, by window id; of this window without a search.
    QList<std::pair<QString, QRect>> frames(const QStringList& search) const;
    QByteArray run(const QString& program, const QStringList& arguments) const;
    QString xdotool(const QStringList& arguments) const;
    // Waits out the double-click interval after the last click.
    void keepApartFromLastClick();

    QString display_;
    QString window_;
    QElapsedTimer sinceLastClick_;
};
