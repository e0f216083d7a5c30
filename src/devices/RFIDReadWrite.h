#pragma once

#include "core/ProcessInstance.h"
#include "platform/AsReaderSledLibrary.h"

#include <QList>
#include <QPointer>
#include <QString>

#include <functional>
#include <optional>

class RfidScriptReceiver;

// Receiver of the sled's attach, connection states and reads; an operation left as it is here is
// one the receiver does not take.
class RFIDReadWriteDelegate {
public:
    virtual ~RFIDReadWriteDelegate() = default;
    virtual void asReaderPlugged(bool /*attached*/) {}
    virtual void readerConnectStateChanged(quint8 /*state*/) {}
    // The device type is the reader that read the bytes: 0 barcode, 1 RFID.
    virtual void scanDataReceived(const QByteArray& /*data*/, int /*deviceType*/) {}
    virtual void checkTriggerStatusChanged() {}
};

// The texts of a sled error report: "Error Code : <code text> \n SubError: <sub-error text>";
// nothing for a report shorter than two bytes.
std::optional<QString> asReaderErrorMessage(const QByteArray& report);

// Whether the RFID settings record switches the same-tag filter on (four fields or more, field 2
// being 1).
bool asReaderSameTagFilterOn(const QString& record);

// The AsReader RFID sled: binds the library's shared RFID device, applies power, anticollision,
// session and channel settings, filters repeated tags, hands attach, states and reads to its
// delegate, and serves the script RFID object with a TID read and an EPC write and their results.
// Library reports are taken on the main thread, where everything else runs.
class RFIDReadWrite : public AsReaderSledListener {
public:
    static RFIDReadWrite* getInstence();

    static constexpr int sameTagWindowMs = 1200;

    void creatDevice();
    // Both must be an RFIDReadWriteDelegate and an RfidScriptReceiver; each is held weakly.
    void setDelegate(QObject* delegate) { delegate_ = delegate; }
    QObject* delegate() const { return delegate_.data(); }
    void setJsRfid(QObject* jsRfid) { jsRfid_ = jsRfid; }

    void setASReaderLevel(const QString& power, const QString& anticollision, const QString& session,
                          const QString& repeatCycle);
    void setRFIDChannel(const QString& channel);
    // Each answers the library's result code, or 0 when the EPC text gives no bytes.
    int readMemoryWithData(const QString& epc, int bank);
    int rfidWriteData(const QString& epc, const QString& value);

    void plugged(bool attached) override;
    void readerConnected(quint8 state) override;
    void sessionReceived(quint8 session) override;
    void startedReadScan(quint8 status) override;
    void receivedScanData(const QByteArray& data) override;
    void tagMemoryReceived(const QByteArray& data) override;
    void writtenReceived(quint8 status) override;
    void errorReceived(const QByteArray& report) override;

    // Milliseconds since 1970; tests put a clock of their own here.
    std::function<qint64()> clock;

    AsReaderSledDevice* rfidApi = nullptr;
    QList<QByteArray> scanRfidArrauy;
    QString lastTimeString;
    QString rfidData;

private:
    friend class ProcessInstance<RFIDReadWrite>;
    RFIDReadWrite();
    void passScanData(const QByteArray& data);
    RFIDReadWriteDelegate* receiver() const;
    RfidScriptReceiver* script() const;

    QPointer<QObject> delegate_;
    QPointer<QObject> jsRfid_;
};
