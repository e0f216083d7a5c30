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
    // Runs a shell command line that starts the program (as "$TARVO"), in a process group of its
    // own, which goes with this; its standard input is open for write().
    bool startShell(const QString& display, const QString& command, const QString& logPath);
    // Writes to the program's standard input at once, as a person's typing reaches it: lines written
    // apart arrive apart.
    bool write(const QByteArray& bytes);
    bool wasStarted() const { return !logPath_.isEmpty(); }
    bool isRunning();
    // The process that runs the terminal: the program started, or the holder of its Documents
    // folder's lock when a shell started it.
    qint64 pid() const;
    // What the program and a second start of it on the same folders need.
    QProcessEnvironment environment(const QString& display) const;
    // The user defaults file (QSettings) of the program.
    QString userDefaults() const;
    QString log() const;
    // The first sanitizer report in the log, or an empty text.
    QString sanitizerReport() const;
    QString documents() const { return root_.filePath(QStringLiteral("Documents")); }

private:
    QTemporaryDir root_;
    QProcess process_;
    QString logPath_;
    bool shell_ = false;
};
