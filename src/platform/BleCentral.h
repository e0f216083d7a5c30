#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

// The generic BLE scanner's service, and the characteristic whose notifications carry its barcodes.
struct BleScannerProfile {
    static inline const QString service = QStringLiteral("6E400001-B5A3-F393-E0A9-E50E24DCCA9E");
    static inline const QString characteristic = QStringLiteral("6E400003-B5A3-F393-E0A9-E50E24DCCA9E");
};

// The central role of Bluetooth LE as the generic scanner service uses it: radio state, scan,
// connect, service and characteristic discovery, notifications. Peripherals are named by their
// identifier, the Bluetooth address as text ("AA:BB:CC:DD:EE:FF").

struct BlePeripheral {
    QString identifier;
    QString name;
};

enum class BleRadioState { Unknown, Unsupported, Unauthorized, PoweredOff, PoweredOn };

// Nothing on success, else what went wrong, for the log.
using BleError = std::optional<QString>;

// What the central reports, always later than the call that caused it and on the main thread.
class BleCentralListener {
public:
    virtual ~BleCentralListener() = default;

    virtual void centralManagerDidUpdateState(BleRadioState state) = 0;
    // Each sighting of a peripheral while scanning, also a later one that brings its name.
    virtual void didDiscoverPeripheral(const BlePeripheral& peripheral) = 0;
    virtual void didConnectPeripheral(const QString& identifier) = 0;
    virtual void didFailToConnectPeripheral(const QString& identifier, const QString& error) = 0;
    // The link ended by itself (out of range, the peripheral or the radio went off).
    virtual void didDisconnectPeripheral(const QString& identifier, const QString& error) = 0;
    // The service UUIDs of the peripheral.
    virtual void didDiscoverServices(const QString& identifier, const QStringList& services,
                                     const BleError& error) = 0;
    virtual void didDiscoverCharacteristics(const QString& identifier, const QString& service,
                                            const QStringList& characteristics, const BleError& error) = 0;
    virtual void didUpdateValue(const QString& identifier, const QString& characteristic,
                                const QByteArray& value) = 0;
};

// One central manager. UUIDs are upper-case texts with dashes.
class BleCentral {
public:
    virtual ~BleCentral() = default;

    // Starts watching the radio; its state comes to the listener, which must outlive the central.
    virtual void start(BleCentralListener* listener) = 0;
    // Scans for peripherals with any services, with no time limit.
    virtual void scanForPeripherals() = 0;
    virtual void stopScan() = 0;
    virtual void connectPeripheral(const QString& identifier) = 0;
    // Ends the link or the attempt; no disconnect report follows.
    virtual void cancelPeripheralConnection(const QString& identifier) = 0;
    virtual void discoverServices(const QString& identifier) = 0;
    virtual void discoverCharacteristics(const QString& identifier, const QString& service) = 0;
    // Switches notifications of the characteristic on through its client configuration descriptor.
    virtual void setNotifyValue(const QString& identifier, const QString& service,
                                const QString& characteristic) = 0;
};
