/*
 * Drives Bluetooth Low Energy through Qt and reports to one listener in the manner of a central
 * manager. A device goes through scan, connect, service discovery, characteristic discovery and
 * notification, and the listener triggers the next step from the callback of the last. Devices are
 * known by their address text: seen_ keeps what the scan found, links_ the open or opening
 * connections. Signal handlers look the link up again by that text, so a late signal for a dropped
 * link does nothing. start must run first, as it sets the listener and creates the Qt objects.
 */
#include "devices/QtBleCentral.h"

#include "core/Logging.h"

#include <QBluetoothDeviceDiscoveryAgent>
#include <QBluetoothLocalDevice>
#include <QLowEnergyController>
#include <QLowEnergyService>
#include <QTimer>

namespace {

// The one spelling in which UUIDs reach the listener, upper case and without braces, so that they
// can be compared as text.
QString uuidText(const QBluetoothUuid& uuid) {
    return uuid.toString(QUuid::WithoutBraces).toUpper();
}

} // namespace

QtBleCentral::QtBleCentral() = default;

// The controllers are children of this object and are destroyed after links_ and the other members
// are gone. Cutting their signals here keeps the handlers from running on them then.
QtBleCentral::~QtBleCentral() {
    for (const Link& link : std::as_const(links_))
        if (link.controller)
            link.controller->disconnect(this);
}

void QtBleCentral::start(BleCentralListener* listener) {
    listener_ = listener;
    localDevice_ = new QBluetoothLocalDevice(this);
    connect(localDevice_, &QBluetoothLocalDevice::hostModeStateChanged, this, &QtBleCentral::reportRadio);
    agent_ = new QBluetoothDeviceDiscoveryAgent(this);
    // Zero means no time limit: the scan runs until stopScan or an error ends it.
    agent_->setLowEnergyDiscoveryTimeout(0);
    connect(agent_, &QBluetoothDeviceDiscoveryAgent::deviceDiscovered, this, &QtBleCentral::seen);
    connect(agent_, &QBluetoothDeviceDiscoveryAgent::deviceUpdated, this,
            [this](const QBluetoothDeviceInfo& info) { seen(info); });
    // An error is logged once per scan; scanForPeripherals clears the flag when it starts the next
    // one.
    connect(agent_, &QBluetoothDeviceDiscoveryAgent::errorOccurred, this, [this] {
        if (!scanErrorLogged_)
            qCWarning(lcDevices) << "BLE scan failed:" << agent_->errorString();
        scanErrorLogged_ = true;
    });
    // The state is reported a turn later, as a central manager does.
    QTimer::singleShot(0, this, &QtBleCentral::reportRadio);
}

void QtBleCentral::reportRadio() {
    if (!localDevice_->isValid()) {
        listener_->centralManagerDidUpdateState(BleRadioState::Unsupported);
        return;
    }
    // Any host mode but HostPoweredOff counts as on, since connectable and discoverable both mean
    // a running radio.
    const bool on = localDevice_->hostMode() != QBluetoothLocalDevice::HostPoweredOff;
    listener_->centralManagerDidUpdateState(on ? BleRadioState::PoweredOn : BleRadioState::PoweredOff);
}

void QtBleCentral::scanForPeripherals() {
    // Does nothing before start, without a usable adapter, or while a scan is already running.
    if (!localDevice_ || !localDevice_->isValid() || agent_->isActive())
        return;
    scanErrorLogged_ = false;
    agent_->start(QBluetoothDeviceDiscoveryAgent::LowEnergyMethod);
}

void QtBleCentral::stopScan() {
    if (agent_ && agent_->isActive())
        agent_->stop();
}

void QtBleCentral::seen(const QBluetoothDeviceInfo& info) {
    // Tests one flag among several, so a device that offers both classic and Low Energy Bluetooth
    // passes too.
    if (!(info.coreConfigurations() & QBluetoothDeviceInfo::LowEnergyCoreConfiguration))
        return;
    const QString identifier = info.address().toString();
    // Stored before the listener hears of it, because the listener may call connectPeripheral from
    // within the callback. A repeated sighting replaces the older entry.
    seen_.insert(identifier, info);
    listener_->didDiscoverPeripheral({identifier, info.name()});
}

void QtBleCentral::connectPeripheral(const QString& identifier) {
    const auto info = seen_.constFind(identifier);
    if (info == seen_.constEnd()) {
        // The failure is reported a turn later, so the listener is not called back while it is
        // still inside its own connect call.
        QTimer::singleShot(0, this, [this, identifier] {
            listener_->didFailToConnectPeripheral(identifier, QStringLiteral("never seen"));
        });
        return;
    }
    // Drops an earlier link to the same device, whose controller the insert below would otherwise
    // replace without closing it. The listener is not told of this.
    cancelPeripheralConnection(identifier);
    QLowEnergyController* controller = QLowEnergyController::createCentral(*info, this);
    // The link has to be in links_ before connecting, because the handlers look it up there and
    // ignore devices they do not find.
    links_.insert(identifier, Link{controller, {}, false});
    watchLink(identifier, controller);
    controller->connectToDevice();
}

void QtBleCentral::watchLink(const QString& identifier, QLowEnergyController* controller) {
    connect(controller, &QLowEnergyController::connected, this, [this, identifier] {
        if (Link* l = link(identifier)) {
            l->connected = true;
            listener_->didConnectPeripheral(identifier);
        }
    });
    connect(controller, &QLowEnergyController::errorOccurred, this,
            [this, identifier] { linkError(identifier); });
    connect(controller, &QLowEnergyController::disconnected, this, [this, identifier] {
        // A disconnect before the link was up is left to linkError, which reports it as a failed
        // connection. The link is removed before the listener is told, so the listener may
        // reconnect at once.
        if (Link* l = link(identifier); l && l->connected) {
            cancelPeripheralConnection(identifier);
            listener_->didDisconnectPeripheral(identifier, QStringLiteral("disconnected"));
        }
    });
    connect(controller, &QLowEnergyController::discoveryFinished, this, [this, identifier] {
        if (Link* l = link(identifier)) {
            QStringList services;
            for (const QBluetoothUuid& uuid : l->controller->services())
                services.append(uuidText(uuid));
            listener_->didDiscoverServices(identifier, services, std::nullopt);
        }
    });
}

void QtBleCentral::linkError(const QString& identifier) {
    Link* l = link(identifier);
    if (!l)
        return;
    // Read first, as cancelPeripheralConnection lets go of the controller that holds the text.
    const QString error = l->controller->errorString();
    // On an established link an error is just logged; if it ends the connection, the disconnected
    // signal tells the listener. This avoids reporting one loss twice.
    if (l->connected) {
        qCWarning(lcDevices) << "BLE link to" << identifier << ":" << error;
        return;
    }
    cancelPeripheralConnection(identifier);
    listener_->didFailToConnectPeripheral(identifier, error);
}

void QtBleCentral::cancelPeripheralConnection(const QString& identifier) {
    const auto found = links_.find(identifier);
    if (found == links_.end())
        return;
    // Copied out before the erase, which invalidates the iterator.
    QPointer<QLowEnergyController> controller = found->controller;
    links_.erase(found);
    if (!controller)
        return;
    // With the signals cut first, a requested cancel does not reach the listener as a lost
    // connection. deleteLater is needed because this can run inside one of the controller's own
    // signals.
    controller->disconnect(this);
    controller->disconnectFromDevice();
    controller->deleteLater();
}

void QtBleCentral::discoverServices(const QString& identifier) {
    if (Link* l = link(identifier))
        l->controller->discoverServices();
}

void QtBleCentral::discoverCharacteristics(const QString& identifier, const QString& service) {
    Link* l = link(identifier);
    if (!l)
        return;
    // The controller is the parent, so the service object is deleted along with the link. A null
    // result means the controller has not found such a service.
    QLowEnergyService* remote = l->controller->createServiceObject(QBluetoothUuid(service), l->controller);
    if (!remote) {
        QTimer::singleShot(0, this, [this, identifier, service] {
            listener_->didDiscoverCharacteristics(identifier, service, {}, QStringLiteral("no such service"));
        });
        return;
    }
    l->services.insert(service, remote);
    connect(remote, &QLowEnergyService::stateChanged, this,
            [this, identifier, service](QLowEnergyService::ServiceState state) {
                // The characteristics can be read once the details are discovered; earlier states
                // are passed over.
                if (state == QLowEnergyService::RemoteServiceDiscovered)
                    serviceReady(identifier, service);
            });
    connect(remote, &QLowEnergyService::errorOccurred, this,
            [identifier](QLowEnergyService::ServiceError error) {
                qCWarning(lcDevices) << "BLE service of" << identifier << "error" << int(error);
            });
    // Connected here, before notifications are switched on, so the first value is not missed. The
    // service is not part of what the listener gets, just the device and the characteristic.
    connect(remote, &QLowEnergyService::characteristicChanged, this,
            [this, identifier](const QLowEnergyCharacteristic& characteristic, const QByteArray& value) {
                listener_->didUpdateValue(identifier, uuidText(characteristic.uuid()), value);
            });
    remote->discoverDetails();
}

void QtBleCentral::serviceReady(const QString& identifier, const QString& service) {
    // The link may have been dropped or replaced since discovery began, so the service is looked
    // up afresh.
    Link* l = link(identifier);
    QLowEnergyService* remote = l ? l->services.value(service) : nullptr;
    if (!remote)
        return;
    QStringList characteristics;
    for (const QLowEnergyCharacteristic& characteristic : remote->characteristics())
        characteristics.append(uuidText(characteristic.uuid()));
    listener_->didDiscoverCharacteristics(identifier, service, characteristics, std::nullopt);
}

// Switches notifications on by writing the characteristic's client configuration descriptor. Call
// it after didDiscoverCharacteristics, since the descriptor is known only then; an unknown link or
// service is ignored. Values then arrive through didUpdateValue.
void QtBleCentral::setNotifyValue(const QString& identifier, const QString& service,
                                  const QString& characteristic) {
    Link* l = link(identifier);
    QLowEnergyService* remote = l ? l->services.value(service) : nullptr;
    if (!remote)
        return;
    const QLowEnergyCharacteristic found = remote->characteristic(QBluetoothUuid(characteristic));
    const QLowEnergyDescriptor configuration =
        found.descriptor(QBluetoothUuid::DescriptorType::ClientCharacteristicConfiguration);
    if (!configuration.isValid()) {
        qCWarning(lcDevices) << "BLE characteristic" << characteristic << "of" << identifier
                             << "has no client configuration: no notifications";
        return;
    }
    remote->writeDescriptor(configuration, QLowEnergyCharacteristic::CCCDEnableNotification);
}

// Returns a link whose controller still exists, so callers need not check it, or null. The pointer
// refers into links_ and must not be used after a link is added or removed.
QtBleCentral::Link* QtBleCentral::link(const QString& identifier) {
    const auto found = links_.find(identifier);
    if (found == links_.end() || !found->controller)
        return nullptr;
    return &found.value();
}
