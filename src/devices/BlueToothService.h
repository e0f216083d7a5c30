#pragma once

#include "core/ProcessInstance.h"
#include "devices/BlePacketAssembler.h"
#include "platform/BleCentral.h"

#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>

#include <functional>
#include <memory>
#include <optional>

// One listed peripheral and its state: "0" discovered, "1" connecting, "2" connected, "3" the
// last attempt failed or the link was lost.
struct BlePeripheralEntry {
    BlePeripheral peripheral;
    QString state;
};

// Receives each complete scanned text (the page controller in charge).
class BlueToothDataDelegate {
public:
    virtual ~BlueToothDataDelegate() = default;
    virtual void showBlueToothData(const QString& text) = 0;
};

// Receives the whole peripheral list after every change (the scanner pairing screen).
class BlueToothDeciveNameDelegate {
public:
    virtual ~BlueToothDeciveNameDelegate() = default;
    virtual void reloadBlueToothDeviceNameAndState(const QList<BlePeripheralEntry>& peripheralArray) = 0;
};

// The generic Bluetooth LE barcode scanner: lists the named peripherals nearby, connects the one
// picked, switches on the notifications of its scanner service, joins the notified packets into
// texts for the data delegate, and remembers the scanner in the user defaults ("BluetoothSwitch",
// "BluetoothType", "BluetoothName", "BluetoothSerialNumber") so that the next start reconnects it.
// Main thread only. Nothing happens before blueToothInstall (or automaticBluetoothConnection).
//
// A pairing screen sets itself as the name delegate, calls blueToothInstall and
// startScanPeripheral when it shows, connectBlueTooth for a tapped row not in state "2",
// disconnectAndReSearchBlueToothDevice for the connected row, and stopScanPeripheral and
// setBlueToothNameDelegate(nullptr) when it leaves. Without a real radio (tests, the reader
// console) the central is SimulatedBleCentral, driven through SimulatedBleRadio.
class BlueToothService : public QObject, private BleCentralListener {
public:
    static BlueToothService* getInstance();

    static inline const QString& scannerService = BleScannerProfile::service;
    static inline const QString& scannerCharacteristic = BleScannerProfile::characteristic;
    static constexpr int automaticConnectionMs = 5000;

    // Makes each new central manager; the simulated central until the program chooses.
    using CentralFactory = std::function<std::unique_ptr<BleCentral>()>;
    static void setCentralFactory(CentralFactory factory);

    // Creates the central manager when there is none; it scans as soon as the radio is on.
    void blueToothInstall();
    // Both only while no scanner is connected.
    void startScanPeripheral();
    void stopScanPeripheral();
    // Connects the listed peripheral at the index, after disconnecting another connected one; an
    // index outside the list is logged and ignored.
    void connectBlueTooth(int index);
    void disconnectBlueTooth();
    // Disconnects, empties the list, starts a new central manager and forgets the saved scanner.
    void disconnectAndReSearchBlueToothDevice();
    // Connects the saved scanner when it is seen; after 5 s without it, toasts the failure and
    // forgets it.
    void automaticBluetoothConnection();
    void SaveBluetoothInfo();
    void DeleteBluetoothInfo();

    // Each delegate must adopt its protocol; both are held weakly, and a null one is not called.
    void setBlueToothDataDelegate(QObject* delegate) { dataDelegate_ = delegate; }
    void setBlueToothNameDelegate(QObject* delegate) { nameDelegate_ = delegate; }
    QObject* blueToothDataDelegate() const { return dataDelegate_; }
    QObject* blueToothNameDelegate() const { return nameDelegate_; }
    // When set, the next sighting of the saved scanner connects it and clears the flag.
    void setDelegateBool(bool armed) { delegateBool_ = armed; }
    bool delegateBool() const { return delegateBool_; }

    const QList<BlePeripheralEntry>& peripheralArray() const { return peripheralArray_; }
    // The identifier of the connected peripheral.
    const std::optional<QString>& bluetoothPeripheral() const { return bluetoothPeripheral_; }

private:
    friend class ProcessInstance<BlueToothService>;
    BlueToothService() = default;

    void centralManagerDidUpdateState(BleRadioState state) override;
    void didDiscoverPeripheral(const BlePeripheral& peripheral) override;
    void didConnectPeripheral(const QString& identifier) override;
    void didFailToConnectPeripheral(const QString& identifier, const QString& error) override;
    void didDisconnectPeripheral(const QString& identifier, const QString& error) override;
    void didDiscoverServices(const QString& identifier, const QStringList& services,
                             const BleError& error) override;
    void didDiscoverCharacteristics(const QString& identifier, const QString& service,
                                    const QStringList& characteristics, const BleError& error) override;
    void didUpdateValue(const QString& identifier, const QString& characteristic,
                        const QByteArray& value) override;

    // The link to the peripheral ended: its entry "3", every other "0".
    void linkEnded(const QString& identifier);
    qsizetype indexOf(const QString& identifier) const;
    void setState(qsizetype index, const QString& state);
    void reloadNames();
    bool isSavedScanner(const BlePeripheral& peripheral) const;
    void automaticConnectionEnded();

    std::unique_ptr<BleCentral> central_;
    QList<BlePeripheralEntry> peripheralArray_;
    std::optional<QString> bluetoothPeripheral_;
    // The peripheral asked to connect and not yet connected.
    std::optional<QString> connecting_;
    BlePacketAssembler resultString_;
    bool delegateBool_ = false;
    bool radioReported_ = false;
    QPointer<QObject> dataDelegate_;
    QPointer<QObject> nameDelegate_;
};
