/*
 * Runs the page server as a child process and reads back what it was asked. start() keeps the
 * folder, options and log path, and launch() learns the port from the server's standard output, so
 * that restart() can take the same port again. The request queries read the log file afresh at
 * each call.
 */
#include "PageServerProcess.h"

#include <QDeadlineTimer>
#include <QFile>
#include <QJsonDocument>
#include <QRegularExpression>

#include <csignal>

PageServerProcess::~PageServerProcess() {
    stop();
}

bool PageServerProcess::start(const QString& pagesFolder, const QStringList& options) {
    pagesFolder_ = pagesFolder;
    options_ = options;
    logPath_ = pagesFolder + QStringLiteral("/requests.log");
    return launch(0);
}

bool PageServerProcess::restart() {
    // Port 0 means that no launch has reported a port yet, so there is none to return to.
    return port_ != 0 && launch(port_);
}

bool PageServerProcess::restart(const QStringList& options) {
    options_ = options;
    return restart();
}

bool PageServerProcess::launch(int port) {
    // Standard error stays out of the output searched for the port.
    process_.setProcessChannelMode(QProcess::SeparateChannels);
    process_.start(QStringLiteral(TARVO_PAGESERVER),
                   QStringList{"--port", QString::number(port), "--pages", pagesFolder_, "--log", logPath_} +
                       options_);
    if (!process_.waitForStarted(10000))
        return false;
    static const QRegularExpression listening(QStringLiteral("listening on 127\\.0\\.0\\.1:(\\d+)"));
    QByteArray output;
    // One deadline covers all reads together, so a server that keeps printing other text cannot
    // stretch the wait.
    const QDeadlineTimer deadline(10000);
    while (!deadline.hasExpired() && process_.waitForReadyRead(int(deadline.remainingTime()))) {
        // The announcement may come in pieces, so the output is gathered and searched as a whole.
        output += process_.readAllStandardOutput();
        const auto match = listening.match(QString::fromUtf8(output));
        if (match.hasMatch()) {
            port_ = match.captured(1).toInt();
            return true;
        }
    }
    return false;
}

void PageServerProcess::stop() {
    if (process_.state() == QProcess::NotRunning)
        return;
    // SIGKILL also ends a process held by pause(), which would not act on SIGTERM until resumed.
    process_.kill();
    process_.waitForFinished(5000);
}

void PageServerProcess::pause() {
    // Without a running process processId() is 0, and kill() with 0 would stop the caller's own
    // process group.
    if (process_.state() == QProcess::Running)
        ::kill(pid_t(process_.processId()), SIGSTOP);
}

void PageServerProcess::resume() {
    if (process_.state() == QProcess::Running)
        ::kill(pid_t(process_.processId()), SIGCONT);
}

QList<QJsonObject> PageServerProcess::requests() const {
    QList<QJsonObject> entries;
    QFile log(logPath_);
    if (!log.open(QIODevice::ReadOnly))
        return entries;
    // The line end after the last entry leaves an empty piece, which is no request.
    for (const QByteArray& line : log.readAll().split('\n'))
        if (!line.trimmed().isEmpty())
            entries.append(QJsonDocument::fromJson(line).object());
    return entries;
}

QList<QJsonObject> PageServerProcess::requestsFor(const QString& page) const {
    QList<QJsonObject> found;
    for (const QJsonObject& request : requests())
        if (request[QStringLiteral("page")].toString() == page)
            found.append(request);
    return found;
}

QList<QJsonObject> PageServerProcess::keysOfRequestsFor(const QString& page) const {
    QList<QJsonObject> keys;
    for (const QJsonObject& request : requestsFor(page))
        keys.append(request[QStringLiteral("keys")].toObject());
    return keys;
}
