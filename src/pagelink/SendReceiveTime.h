#pragma once

#include "core/ProcessInstance.h"

#include <QDateTime>
#include <QString>

// Notes when a request's connection was opened and writes one line per handled answer to
// Documents/TimeLog.txt: send time, 10 spaces, answer time, LF.
class SendReceiveTime {
public:
    static SendReceiveTime* getInstance();

    void sendTimeRecord(const QDateTime& now = QDateTime::currentDateTime());
    void sendTimeAndReceiveTimeWriteFile(const QDateTime& now = QDateTime::currentDateTime());

    QString sendTime;
    QString recordTime;

    static QString logPath();
    static QString stamp(const QDateTime& time);

private:
    friend class ProcessInstance<SendReceiveTime>;
    SendReceiveTime() = default;
};
