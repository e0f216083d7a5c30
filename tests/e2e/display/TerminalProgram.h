#pragma once

#include <QProcess>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

// The built Tarvo program as its own process on a given X display, with a fresh Documents folder
// of its own and its output in a log file; killed when this goes.
class TerminalProgram {
public:
    TerminalProgram();
    ~TerminalProgram();

    // A phone-sized window without the on-screen keyboard: the cases type with the X keyboard.
    static QStringList phoneOptions();

    // Starts the program for the server on 127.0.0.1:port, given as a launch URL, with the options.
    bool start(const QString& display, int port, const QString& logPath,
               const QStringList& options = phoneOptions());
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
