/*
 * Pairs the time a request went out with the time its answer was handled and appends both to a
 * log. The single process-wide instance holds one pending send time, which the write clears.
 */
#include "pagelink/SendReceiveTime.h"

#include "core/DataRoot.h"
#include "core/FileWriter.h"
#include "core/Logging.h"

#include <QDir>

SendReceiveTime* SendReceiveTime::getInstance() {
    return ProcessInstance<SendReceiveTime>::get();
}

QString SendReceiveTime::stamp(const QDateTime& time) {
    return time.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss:zzz"));
}

QString SendReceiveTime::logPath() {
    return DataRoot::documentsPath() + QStringLiteral("/TimeLog.txt");
}

void SendReceiveTime::sendTimeRecord(const QDateTime& now) {
    // A resend keeps the time of the first attempt.
    if (!sendTime.isEmpty()) {
        qCDebug(lcPageLink) << "connection opened again before an answer; keeping" << sendTime;
        return;
    }
    sendTime = stamp(now);
}

// Clearing both times, even after a failed write, lets the next sendTimeRecord take a new time.
// Without a pending send time the line starts with the ten spaces.
void SendReceiveTime::sendTimeAndReceiveTimeWriteFile(const QDateTime& now) {
    recordTime = stamp(now);
    QDir().mkpath(DataRoot::documentsPath());
    const QByteArray line =
        (sendTime + QString(10, QLatin1Char(' ')) + recordTime + QLatin1Char('\n')).toUtf8();
    if (!FileWriter::appendPrivately(logPath(), line))
        qCWarning(lcPageLink) << "cannot write the time log" << logPath();
    sendTime.clear();
    recordTime.clear();
}
