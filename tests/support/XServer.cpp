#include "XServer.h"

#include <QCoreApplication>
#include <QDeadlineTimer>

XServer::~XServer() {
    if (process_.state() == QProcess::NotRunning)
        return;
    process_.terminate();
    if (!process_.waitForFinished(3000)) {
        process_.kill();
        process_.waitForFinished(3000);
    }
}

bool XServer::start(const QSize& screen) {
    // Parallel Xvfb starts left to pick a free number themselves were seen to share one; a number
    // from our process id keeps parallel test programs apart, and a taken one moves on to the next.
    const int base = 1000 + int(QCoreApplication::applicationPid() % 30000);
    for (int attempt = 0; attempt < 5; ++attempt) {
        if (startOn(base + attempt * 7919 % 30000, screen))
            return true;
    }
    return false;
}

bool XServer::startOn(int number, const QSize& screen) {
    // -displayfd 1: Xvfb writes the number to our pipe once it accepts clients.
    const QString geometry = QStringLiteral("%1x%2x24").arg(screen.width()).arg(screen.height());
    process_.start(QStringLiteral("Xvfb"),
                   {QStringLiteral(":%1").arg(number), "-displayfd", "1", "-screen", "0", geometry,
                    "-nolisten", "tcp", "-nolisten", "local", "-noreset"});
    if (!process_.waitForStarted(10000)) {
        error_ = QStringLiteral("cannot run Xvfb: ") + process_.errorString();
        return false;
    }
    QByteArray output;
    const QDeadlineTimer deadline(10000);
    while (!output.contains('\n') && !deadline.hasExpired() &&
           process_.waitForReadyRead(int(deadline.remainingTime())))
        output += process_.readAllStandardOutput();
    if (output.trimmed() != QByteArray::number(number)) {
        error_ = QStringLiteral("Xvfb did not start on :%1: ").arg(number) +
                 QString::fromLocal8Bit(process_.readAllStandardError());
        process_.kill();
        process_.waitForFinished(3000);
        return false;
    }
    display_ = QStringLiteral(":%1").arg(number);
    return true;
}
