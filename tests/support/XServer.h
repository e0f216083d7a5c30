#pragma once

#include <QProcess>
#include <QSize>
#include <QString>

// An X server of the test's own (Xvfb on a free display number), with no window manager and no
// TCP listener; stopped when this goes.
class XServer {
public:
    ~XServer();

    // False when Xvfb did not start or did not name its display within a few seconds.
    bool start(const QSize& screen);
    // ":N", for DISPLAY.
    const QString& display() const { return display_; }
    QString errorText() const { return error_; }

private:
    bool startOn(int number, const QSize& screen);

    QProcess process_;
    QString display_;
    QString error_;
};
