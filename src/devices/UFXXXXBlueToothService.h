#pragma once

#include "core/ProcessInstance.h"
#include "platform/TecReaderSuite.h"

#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>

#include <atomic>
#include <chrono>

class TecReaderSuite;
class UFXXXXBlueToothServiceDataSource;

// The link to a TEC UF-2200 or UF-3000 reader: opens the reader library for a model, lists the
// readers, claims one, checks its model and sets its trigger modes, remembers the link in the user
// defaults ("BluetoothSwitch", "BluetoothType", "BluetoothName", "BluetoothSerialNumber") so that
// the next start reconnects it, disconnects it, and reports a reader that goes away.
//
// Main thread, except connectionDeviceOpen, which blocks until the claim is settled and so runs on
// a background thread. A pairing screen sets itself as the data source, calls Open and scanDevice,
// runs connectionDeviceOpen off the main thread for a chosen name and disconnectDevice to break
// the link.
class UFXXXXBlueToothService : public QObject {
public:
    static UFXXXXBlueToothService* getInstance();

    static inline const QString uf2200 = tecModelUF2200;
    static inline const QString uf3000 = tecModelUF3000;
    static bool isTecModel(const QString& model) { return model == uf2200 || model == uf3000; }
    // Listed names are cut to this many characters.
    static constexpr qsizetype nameLength = 12;
    static constexpr std::chrono::milliseconds claimWait{10000};
    // The claim's answer when it never came.
    static constexpr int claimTimedOut = -1;

    // For "UF-2200" or "UF-3000" not already open: opens the library for it and sets its options.
    void Open(const QString& model);
    // The listing comes back through the data source's scanDeviceList.
    void scanDevice();
    void takeDeviceList();
    void stopScan();
    // Blocking, off the main thread: claims the named reader (releasing a claimed one first),
    // enables it and checks its model; 0 or the failing code.
    int connectionDeviceOpen(const QString& name);
    // Forgets the link, releases the reader and closes the library; 0 or the failing code.
    int disconnectDevice();
    // User default "BluetoothSwitch" NO and "BluetoothName" removed.
    void clearDeviceInfo();
    bool Claimed() const;

    // The data source must adopt UFXXXXBlueToothServiceDataSource; it is held weakly.
    void setDataSource(QObject* dataSource) { dataSource_ = dataSource; }
    QObject* dataSource() const { return dataSource_; }
    // The model of the connected reader; empty when none is.
    QString OpenType() const { return openType_; }
    // The model the library was last opened for; empty when it is closed.
    QString openedModel() const { return open_; }
    const QStringList& dataArray() const { return dataArray_; }

    // The last claim, model check or trigger-mode result.
    std::atomic<qint32> retVal{0};
    qint32 ReleaseDeviceInt = 0;
    qint32 CloseInt = 0;

    // Tests shorten the claim wait.
    void setClaimWait(std::chrono::milliseconds wait) { claimWait_ = wait; }

private:
    friend class ProcessInstance<UFXXXXBlueToothService>;
    UFXXXXBlueToothService() = default;

    TecReaderSuite* suite() const;
    UFXXXXBlueToothServiceDataSource* source() const;

    // After the claim: enables the reader and checks its model.
    int checkClaimedModel(const QString& name);
    void modelCheckPassed(const QString& name);
    void equipmentShutDown();
    void saveUF2200Data(const QString& name);
    void deleteUF2200DataMessage(const QString& message, int code);

    QString open_;
    QString openType_;
    QStringList dataArray_;
    QPointer<QObject> dataSource_;
    std::chrono::milliseconds claimWait_ = claimWait;
};
