#include "TerminalProgram.h"

#include <QDir>
#include <QFile>
#include <QProcessEnvironment>
#include <QRegularExpression>

TerminalProgram::TerminalProgram() {
    QDir(root_.path()).mkpath(QStringLiteral("Documents"));
}

TerminalProgram::~TerminalProgram() {
    if (process_.state() == QProcess::NotRunning)
        return;
    process_.kill();
    process_.waitForFinished(5000);
}

QStringList TerminalProgram::phoneOptions() {
    return {QStringLiteral("--window-size"), QStringLiteral("375x667"),
            QStringLiteral("--no-on-screen-keyboard")};
}

bool TerminalProgram::start(const QString& display, int port, const QString& logPath,
                            const QStringList& options) {
    logPath_ = logPath;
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
    process_.setProcessEnvironment(env);
    process_.setProcessChannelMode(QProcess::MergedChannels);
    process_.setStandardOutputFile(logPath);
    process_.start(QStringLiteral(TARVO_PROGRAM),
                   QStringList{QStringLiteral("tarvo://IP=127.0.0.1&PORT=%1").arg(port)} + options);
    return process_.waitForStarted(5000);
}

bool TerminalProgram::isRunning() {
    // Outside an event loop only a wait notices that the process has ended.
    process_.waitForFinished(0);
    return process_.state() == QProcess::Running;
}

QString TerminalProgram::log() const {
    QFile file(logPath_);
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
}

QString TerminalProgram::sanitizerReport() const {
    static const QRegularExpression report(
        QStringLiteral("^.*(ERROR: AddressSanitizer|runtime error:|ERROR: LeakSanitizer).*$"),
        QRegularExpression::MultilineOption);
    return report.match(log()).captured(0);
}
