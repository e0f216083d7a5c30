#pragma once

#include "platform/BleCentral.h"

#include <QList>
#include <QObject>
#include <QPointer>

#include <functional>
#include <optional>

// A peripheral in range of the simulated radio.
struct SimulatedBlePeripheral {
    QString identifier;
    QString name;
    bool hasScannerService = true;
    bool refusesConnection = false;
};

class SimulatedBleCentral;

// The radio and the peripherals around it, as tests and the reader console set them up. The
// central made last hears of every change. Main thread only.
class SimulatedBleRadio {
public:
    static SimulatedBleRadio* getInstance();

    // Brings the peripheral in range, or changes the one with its identifier.
    void addPeripheral(const SimulatedBlePeripheral& peripheral);
    // The connected peripheral notifies the value; the reason when none has notifications on.
    std::optional<QString> notify(const QByteArray& value);
    // The connected peripheral's link drops; the reason when none is connected.
    std::optional<QString> dropLink();
    void setPoweredOn(bool on);
    // Nothing in range, the radio on, no central.
    void reset();

    bool isPoweredOn() const { return poweredOn_; }
    const QList<SimulatedBlePeripheral>& peripherals() const { return peripherals_; }
    std::optional<SimulatedBlePeripheral> peripheral(const QString& identifier) const;
    // The central made last, while it lives.
    SimulatedBleCentral* central() const { return central_; }

private:
    friend class SimulatedBleCentral;
    SimulatedBleRadio() = default;

    QList<SimulatedBlePeripheral> peripherals_;
    bool poweredOn_ = true;
    QPointer<SimulatedBleCentral> central_;
};

// A central manager over the simulated radio; it answers each call a run-loop turn later, as a
// real one does. A peripheral with the scanner service offers its notify characteristic.
class SimulatedBleCentral : public QObject, public BleCentral {
public:
    SimulatedBleCentral();

    void start(BleCentralListener* listener) override;
    void scanForPeripherals() override;
    void stopScan() override;
    void connectPeripheral(const QString& identifier) override;
    void cancelPeripheralConnection(const QString& identifier) override;
    void discoverServices(const QString& identifier) override;
    void discoverCharacteristics(const QString& identifier, const QString& service) override;
    void setNotifyValue(const QString& identifier, const QString& service,
                        const QString& characteristic) override;

    bool isScanning() const { return scanning_; }
    const std::optional<QString>& connected() const { return connected_; }
    bool isNotifying() const { return notifying_; }

private:
    friend class SimulatedBleRadio;
    void peripheralAdded(const SimulatedBlePeripheral& peripheral);
    bool notify(const QByteArray& value);
    bool dropLink();
    void radioChanged();
    void later(std::function<void(BleCentralListener&)> report);

    BleCentralListener* listener_ = nullptr;
    bool scanning_ = false;
    std::optional<QString> connected_;
    bool notifying_ = false;
};
