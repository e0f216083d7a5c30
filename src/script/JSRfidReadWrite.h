#pragma once

#include "devices/RfidScriptReceiver.h"

#include <QJSValue>
#include <QObject>
#include <QString>
#include <QVariantList>

// The script constructor RFIDReadWrite: tag-memory reads and writes on the RFID sled. The sled
// service calls back the newest object only, on the listeners its script set.
class JSRfidReadWrite : public QObject, public RfidScriptReceiver {
    Q_OBJECT
public:
    Q_INVOKABLE JSRfidReadWrite();

    // Reads the TID bank; the second argument is not used.
    Q_INVOKABLE bool rfidRead(const QJSValue& tag = QJSValue(), const QJSValue& unused = QJSValue());
    Q_INVOKABLE bool rfidWrite(const QJSValue& data = QJSValue(), const QJSValue& value = QJSValue());
    Q_INVOKABLE void setOnReadTidListener(const QJSValue& name = QJSValue());
    Q_INVOKABLE void setOnWriteEpcListener(const QJSValue& name = QJSValue());
    Q_INVOKABLE void setOnErrorRecivedListener(const QJSValue& name = QJSValue());

    // Any thread: the listener runs on the main thread.
    void jsReadTidCallBack(const QString& epc, const QString& tid) override;
    void jsWriteEpcCallBack(const QString& message) override;
    void jsErrorCallBack(const QString& epc, const QString& errorMessage) override;

private:
    void callListener(const QString JSRfidReadWrite::*listener, const QVariantList& arguments);

    QString tidDataCallBackMethod;
    QString epcWriteCallBackMethod;
    QString errorCallBackMethod;
};
