/*
 * Simulates Bluetooth LE scanning, connecting and notifying without hardware. The radio singleton
 * holds the peripherals and the power flag, and passes changes on to the central made last. The
 * central keeps the scan, link and notification flags, changes them at once, and posts its answers
 * to the listener through later. To receive a value, a listener is set with start,
 * connectPeripheral makes the link and setNotifyValue turns notifications on; only then does the
 * radio's notify get through. Everything runs on one thread and there are no locks.
 */
#include "platform/SimulatedBleCentral.h"

#include <QTimer>

namespace {

// Offered for every peripheral, so a device without the scanner service still answers discovery
// with a list that is not empty.
const QString deviceInformationService = QStringLiteral("0000180A-0000-1000-8000-00805F9B34FB");
// Listed beside the notify characteristic, so a listener has to pick by identifier; asking for
// notifications on this one has no effect.
const QString scannerWriteCharacteristic = QStringLiteral("6E400002-B5A3-F393-E0A9-E50E24DCCA9E");

} // namespace

SimulatedBleRadio* SimulatedBleRadio::getInstance() {
    static SimulatedBleRadio radio;
    return &radio;
}

// A known identifier is replaced in place, keeping its position in the list. Either way a scanning
// central reports the peripheral, so a changed one is discovered again.
void SimulatedBleRadio::addPeripheral(const SimulatedBlePeripheral& peripheral) {
    const auto same = std::find_if(peripherals_.begin(), peripherals_.end(),
                                   [&](const auto& p) { return p.identifier == peripheral.identifier; });
    if (same != peripherals_.end())
        *same = peripheral;
    else
        peripherals_.append(peripheral);
    if (central_)
        central_->peripheralAdded(peripheral);
}

std::optional<QString> SimulatedBleRadio::notify(const QByteArray& value) {
    // The pointer is null when no central was made or the last one was destroyed, which gives the
    // same reason as notifications being off.
    if (!central_ || !central_->notify(value))
        return QStringLiteral("no scanner with notifications on");
    return std::nullopt;
}

std::optional<QString> SimulatedBleRadio::dropLink() {
    if (!central_ || !central_->dropLink())
        return QStringLiteral("no peripheral connected");
    return std::nullopt;
}

void SimulatedBleRadio::setPoweredOn(bool on) {
    // Setting the value it already has sends no second state report.
    if (poweredOn_ == on)
        return;
    // Must be set before radioChanged, which reads the flag back from the radio.
    poweredOn_ = on;
    if (central_)
        central_->radioChanged();
}

void SimulatedBleRadio::reset() {
    peripherals_.clear();
    poweredOn_ = true;
    central_ = nullptr;
}

std::optional<SimulatedBlePeripheral> SimulatedBleRadio::peripheral(const QString& identifier) const {
    for (const SimulatedBlePeripheral& p : peripherals_)
        if (p.identifier == identifier)
            return p;
    return std::nullopt;
}

SimulatedBleCentral::SimulatedBleCentral() {
    // Takes over from an earlier central, which then hears of no further radio changes.
    SimulatedBleRadio::getInstance()->central_ = this;
}

// Defers the report to the event loop, so a listener is not called from inside its own call. The
// timer is tied to this central and its report is dropped if the central is destroyed first. The
// listener is looked up on delivery, not when the report is posted.
void SimulatedBleCentral::later(std::function<void(BleCentralListener&)> report) {
    QTimer::singleShot(0, this, [this, report = std::move(report)] {
        if (listener_)
            report(*listener_);
    });
}

void SimulatedBleCentral::start(BleCentralListener* listener) {
    listener_ = listener;
    // Posts the present power state, so the listener learns it without waiting for a change.
    radioChanged();
}

void SimulatedBleCentral::radioChanged() {
    const bool on = SimulatedBleRadio::getInstance()->isPoweredOn();
    // Switching off ends the scan and the link, posting the disconnection before the state report.
    // Switching on restores neither; the listener has to scan and connect again.
    if (!on) {
        scanning_ = false;
        dropLink();
    }
    later([on](BleCentralListener& l) {
        l.centralManagerDidUpdateState(on ? BleRadioState::PoweredOn : BleRadioState::PoweredOff);
    });
}

// Reports the peripherals already in range, then leaves scanning on for those added later. With
// the radio off the request is dropped, not remembered.
void SimulatedBleCentral::scanForPeripherals() {
    if (!SimulatedBleRadio::getInstance()->isPoweredOn())
        return;
    scanning_ = true;
    for (const SimulatedBlePeripheral& peripheral : SimulatedBleRadio::getInstance()->peripherals())
        peripheralAdded(peripheral);
}

void SimulatedBleCentral::stopScan() {
    scanning_ = false;
}

void SimulatedBleCentral::peripheralAdded(const SimulatedBlePeripheral& peripheral) {
    // Checked when the report is posted, so a discovery already posted still arrives after
    // stopScan.
    if (!scanning_)
        return;
    const BlePeripheral seen{peripheral.identifier, peripheral.name};
    later([seen](BleCentralListener& l) { l.didDiscoverPeripheral(seen); });
}

void SimulatedBleCentral::connectPeripheral(const QString& identifier) {
    const std::optional<SimulatedBlePeripheral> peripheral =
        SimulatedBleRadio::getInstance()->peripheral(identifier);
    // An unknown identifier, a refusing peripheral and a radio that is off all end in the same
    // failure report.
    if (!peripheral || peripheral->refusesConnection || !SimulatedBleRadio::getInstance()->isPoweredOn()) {
        later([identifier](BleCentralListener& l) {
            l.didFailToConnectPeripheral(identifier, QStringLiteral("connection refused"));
        });
        return;
    }
    connected_ = identifier;
    // Notifications belong to a link, so a new one starts without them even if the previous one
    // had them on.
    notifying_ = false;
    later([identifier](BleCentralListener& l) { l.didConnectPeripheral(identifier); });
}

// Posts no report, unlike dropLink, and ignores an identifier that is not the connected one.
void SimulatedBleCentral::cancelPeripheralConnection(const QString& identifier) {
    if (connected_ == identifier) {
        connected_.reset();
        notifying_ = false;
    }
}

void SimulatedBleCentral::discoverServices(const QString& identifier) {
    const std::optional<SimulatedBlePeripheral> peripheral =
        SimulatedBleRadio::getInstance()->peripheral(identifier);
    QStringList services{deviceInformationService};
    if (peripheral && peripheral->hasScannerService)
        services.append(BleScannerProfile::service);
    later([identifier, services](BleCentralListener& l) { l.didDiscoverServices(identifier, services, {}); });
}

// Any other service gets an empty list instead of silence, so the listener can still finish its
// discovery.
void SimulatedBleCentral::discoverCharacteristics(const QString& identifier, const QString& service) {
    QStringList characteristics;
    if (service == BleScannerProfile::service)
        characteristics = {scannerWriteCharacteristic, BleScannerProfile::characteristic};
    later([identifier, service, characteristics](BleCentralListener& l) {
        l.didDiscoverCharacteristics(identifier, service, characteristics, {});
    });
}

void SimulatedBleCentral::setNotifyValue(const QString& identifier, const QString&,
                                         const QString& characteristic) {
    if (connected_ == identifier && characteristic == BleScannerProfile::characteristic)
        notifying_ = true;
}

bool SimulatedBleCentral::notify(const QByteArray& value) {
    if (!connected_ || !notifying_)
        return false;
    // Copied now, as the link may be gone by the time the report is delivered.
    const QString identifier = *connected_;
    later([identifier, value](BleCentralListener& l) {
        l.didUpdateValue(identifier, BleScannerProfile::characteristic, value);
    });
    return true;
}

bool SimulatedBleCentral::dropLink() {
    if (!connected_)
        return false;
    // Taken before the reset below, since the report still has to name the peripheral.
    const QString identifier = *connected_;
    connected_.reset();
    notifying_ = false;
    later([identifier](BleCentralListener& l) {
        l.didDisconnectPeripheral(identifier, QStringLiteral("link lost"));
    });
    return true;
}
