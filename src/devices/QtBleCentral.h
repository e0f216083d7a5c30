/*
 * Declares a Bluetooth LE central whose calls name peripherals, services and characteristics by
 * text. Device descriptions and links are kept in separate hashes under text keys, so a device can
 * be known without having a link. Scan state, link state and the listener pointer sit in the same
 * object.
 */
#pragma once

#include "platform/BleCentral.h"

#include <QBluetoothDeviceInfo>
#include <QHash>
#include <QObject>
#include <QPointer>

class QBluetoothDeviceDiscoveryAgent;
class QBluetoothLocalDevice;
class QLowEnergyController;
class QLowEnergyService;

// The central role over QtBluetooth and BlueZ: the local adapter's power for the radio state, a
// low-energy discovery without time limit for the scan, one controller per link.
class QtBleCentral : public QObject, public BleCentral {
public:
    QtBleCentral();
    ~QtBleCentral() override;

    void start(BleCentralListener* listener) override;
    void scanForPeripherals() override;
    void stopScan() override;
    void connectPeripheral(const QString& identifier) override;
    void cancelPeripheralConnection(const QString& identifier) override;
    void discoverServices(const QString& identifier) override;
    void discoverCharacteristics(const QString& identifier, const QString& service) override;
    void setNotifyValue(const QString& identifier, const QString& service,
                        const QString& characteristic) override;

private:
    // Both kinds of pointer are weak: Qt sets them to null when the controller or service object
    // is deleted, so test them before use.
    struct Link {
        QPointer<QLowEnergyController> controller;
        QHash<QString, QPointer<QLowEnergyService>> services;
        bool connected = false;
    };

    void reportRadio();
    void seen(const QBluetoothDeviceInfo& info);
    void watchLink(const QString& identifier, QLowEnergyController* controller);
    void linkError(const QString& identifier);
    void serviceReady(const QString& identifier, const QString& service);
    Link* link(const QString& identifier);

    BleCentralListener* listener_ = nullptr;
    QBluetoothLocalDevice* localDevice_ = nullptr;
    QBluetoothDeviceDiscoveryAgent* agent_ = nullptr;
    bool scanErrorLogged_ = false;
    QHash<QString, QBluetoothDeviceInfo> seen_;
    // Inserting into a QHash can move its values, so a pointer or reference to a Link must not be
    // kept across an insertion.
    QHash<QString, Link> links_;
};
