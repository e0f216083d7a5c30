/*
 * Starts the terminal either directly or through bash and gives it an environment that points into
 * one temporary folder. Both ways send the output to a log file, which log() reads back and
 * sanitizerReport() searches. The kind of start is remembered, because after a shell start the
 * child process is bash, and pid() and isRunning() have to find the terminal through its lock
 * file.
 */
#include "TerminalProgram.h"

#include <QDir>
#include <QFile>
#include <QProcessEnvironment>
#include <QRegularExpression>

#include <csignal>

#include <unistd.h>

TerminalProgram::TerminalProgram() {
    QDir(root_.path()).mkpath(QStringLiteral("Documents"));
}

TerminalProgram::~TerminalProgram() {
    if (shell_)
        ::kill(-pid_t(process_.processId()), SIGKILL);
    if (process_.state() == QProcess::NotRunning)
        return;
    // The folder in root_ is removed only after this body, so the process is ended and waited for
    // first.
    process_.kill();
    process_.waitForFinished(5000);
}

QStringList TerminalProgram::phoneOptions() {
    return {QStringLiteral("--window-size"), QStringLiteral("375x667"),
            QStringLiteral("--no-on-screen-keyboard")};
}

// Starts from the test's own environment, so PATH and the like carry over, and the entries below
// replace inherited ones.
QProcessEnvironment TerminalProgram::environment(const QString& display) const {
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("DISPLAY"), display);
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
    env.insert(QStringLiteral("TARVO_DOCUMENTS"), documents());
    // User defaults and caches stay inside the test's folder too.
    env.insert(QStringLiteral("HOME"), root_.path());
    env.insert(QStringLiteral("XDG_CONFIG_HOME"), root_.filePath(QStringLiteral("config")));
    env.insert(QStringLiteral("XDG_DATA_HOME"), root_.filePath(QStringLiteral("data")));
    env.insert(QStringLiteral("XDG_CACHE_HOME"), root_.filePath(QStringLiteral("cache")));
    env.insert(QStringLiteral("QT_LOGGING_RULES"), QStringLiteral("tarvo.*.debug=true"));
    env.insert(QStringLiteral("ASAN_OPTIONS"), QStringLiteral("detect_leaks=0"));
    env.insert(QStringLiteral("UBSAN_OPTIONS"), QStringLiteral("print_stacktrace=1"));
    env.insert(QStringLiteral("TARVO"), QStringLiteral(TARVO_PROGRAM));
    return env;
}

// QProcess only queues the bytes; the wait pushes them out without an event loop.
bool TerminalProgram::write(const QByteArray& bytes) {
    process_.write(bytes);
    return process_.waitForBytesWritten(10000);
}

// Depends on the XDG_CONFIG_HOME that environment() sets to the same "config" folder.
QString TerminalProgram::userDefaults() const {
    return root_.filePath(QStringLiteral("config/Tarvo/Tarvo.conf"));
}

bool TerminalProgram::startShell(const QString& display, const QString& command, const QString& logPath) {
    logPath_ = logPath;
    shell_ = true;
    process_.setProcessEnvironment(environment(display));
    // Sanitizers report on standard error, so it has to be merged to reach the log file.
    process_.setProcessChannelMode(QProcess::MergedChannels);
    process_.setStandardOutputFile(logPath);
    // Runs in the child before bash does: the new group's number is the shell's own pid, and what
    // the shell starts joins that group.
    process_.setChildProcessModifier([] { ::setpgid(0, 0); });
    process_.start(QStringLiteral("bash"), {QStringLiteral("-c"), command});
    return process_.waitForStarted(10000);
}

qint64 TerminalProgram::pid() const {
    if (!shell_)
        return process_.processId();
    QFile lock(documents() + QStringLiteral("/.Tarvo.lock"));
    if (!lock.open(QIODevice::ReadOnly))
        return 0;
    // The first line holds the pid; text that is not a number gives 0, as a missing lock does.
    return lock.readLine().trimmed().toLongLong();
}

bool TerminalProgram::start(const QString& display, int port, const QString& logPath,
                            const QStringList& options) {
    logPath_ = logPath;
    process_.setProcessEnvironment(environment(display));
    process_.setProcessChannelMode(QProcess::MergedChannels);
    process_.setStandardOutputFile(logPath);
    process_.start(QStringLiteral(TARVO_PROGRAM),
                   QStringList{QStringLiteral("tarvo://IP=127.0.0.1&PORT=%1").arg(port)} + options);
    return process_.waitForStarted(10000);
}

bool TerminalProgram::isRunning() {
    // Signal 0 delivers nothing and only tests that the process exists.
    if (shell_)
        return pid() > 0 && ::kill(pid_t(pid()), 0) == 0;
    // Outside an event loop only a wait notices that the process has ended.
    process_.waitForFinished(0);
    return process_.state() == QProcess::Running;
}

QString TerminalProgram::log() const {
    QFile file(logPath_);
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
}

QString TerminalProgram::sanitizerReport() const {
    // With the multiline option ^ and $ match at line ends, so the match is the whole line naming
    // the error, without the stack below it.
    static const QRegularExpression report(
        QStringLiteral("^.*(ERROR: AddressSanitizer|runtime error:|ERROR: LeakSanitizer).*$"),
        QRegularExpression::MultilineOption);
    return report.match(log()).captured(0);
}
