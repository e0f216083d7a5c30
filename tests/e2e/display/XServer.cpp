#include "XServer.h"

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
    // -displayfd 1: Xvfb takes the first free display number and writes it to our pipe once it
    // accepts clients, so parallel test programs never race for a number.
    const QString geometry = QStringLiteral("%1x%2x24").arg(screen.width()).arg(screen.height());
    process_.start(QStringLiteral("Xvfb"), {"-displayfd", "1", "-screen", "0", geometry, "-nolisten", "tcp",
                                            "-nolisten", "local", "-noreset"});
    if (!process_.waitForStarted(5000)) {
        error_ = QStringLiteral("cannot run Xvfb: ") + process_.errorString();
        return false;
    }
    QByteArray output;
    const QDeadlineTimer deadline(10000);
    while (!output.contains('\n') && !deadline.hasExpired() &&
           process_.waitForReadyRead(int(deadline.remainingTime())))
        output += process_.readAllStandardOutput();
    bool isNumber = false;
    const int number = output.trimmed().toInt(&isNumber);
    if (!isNumber) {
        error_ = QStringLiteral("Xvfb named no display: ") +
                 QString::fromLocal8Bit(process_.readAllStandardError());
        return false;
    }
    display_ = QStringLiteral(":%1").arg(number);
    return true;
}
