#pragma once

#include <QProcess>
#include <QString>
#include <QTemporaryDir>

// The built Tarvo program as its own process on a given X display, with a fresh Documents folder
// of its own and its output in a log file; killed when this goes.
class TerminalProgram {
public:
    TerminalProgram();
    ~TerminalProgram();

    // Starts the program for the server on 127.0.0.1:port, given as a launch URL.
    bool start(const QString& display, int port, const QString& logPath);
    bool wasStarted() const { return !logPath_.isEmpty(); }
    bool isRunning();
    qint64 pid() const { return process_.processId(); }
    QString log() const;
    // The first sanitizer report in the log, or an empty text.
    QString sanitizerReport() const;
    QString documents() const { return root_.filePath(QStringLiteral("Documents")); }

private:
    QTemporaryDir root_;
    QProcess process_;
    QString logPath_;
};
