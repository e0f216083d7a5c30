#pragma once

#include <QString>

// What the RFID sled service calls back on the newest script RFID object. The receiver drops a
// call whose listener the script has not set. It is a QObject that the script engine may collect,
// so the service keeps it through a QPointer.
class RfidScriptReceiver {
public:
    virtual ~RfidScriptReceiver() = default;

    virtual void jsReadTidCallBack(const QString& epc, const QString& tid) = 0;
    virtual void jsWriteEpcCallBack(const QString& message) = 0;
    virtual void jsErrorCallBack(const QString& epc, const QString& errorMessage) = 0;
};
