/*
 * Keeps one link to a Bluetooth LE scanner through a chain of central callbacks. Discovery fills
 * the list, a picked or remembered entry is asked to connect, and then the service, its
 * characteristic and the notifications follow in turn until packets arrive and are joined into
 * texts. connecting_ holds the pending identifier and bluetoothPeripheral_ the linked one;
 * callbacks are compared with them, so late answers about another peripheral do not disturb the
 * current link. blueToothInstall has to run first, since it creates the central that the rest
 * talks to.
 */
#include "devices/BlueToothService.h"

#include "core/Globe.h"
#include "core/Logging.h"
#include "core/Tools.h"
#include "platform/SimulatedBleCentral.h"

#include <QSettings>
#include <QTimer>

namespace {

const QString stateDiscovered = QStringLiteral("0");
const QString stateConnecting = QStringLiteral("1");
const QString stateConnected = QStringLiteral("2");
const QString stateLost = QStringLiteral("3");

// A static inside the function is built on first use, so the factory can be replaced at any moment
// of program start.
BlueToothService::CentralFactory& centralFactory() {
    static BlueToothService::CentralFactory factory = [] { return std::make_unique<SimulatedBleCentral>(); };
    return factory;
}

QString scannerName() {
    return Tools::getLocalizedString(QStringLiteral("UF2200_bluetooth_universal_scanner"));
}

void toastScanner(const QString& key) {
    Tools::showTextToast(QStringLiteral("%1 %2").arg(scannerName(), Tools::getLocalizedString(key)));
}

} // namespace

BlueToothService* BlueToothService::getInstance() {
    return ProcessInstance<BlueToothService>::get();
}

// Affects centrals created later; one already running stays until
// disconnectAndReSearchBlueToothDevice replaces it.
void BlueToothService::setCentralFactory(CentralFactory factory) {
    centralFactory() = std::move(factory);
}

void BlueToothService::blueToothInstall() {
    if (central_)
        return;
    // The first parentheses fetch the factory, the second run it. The central is stored before it
    // starts because the radio-state callback uses central_ to begin scanning.
    central_ = centralFactory()();
    radioReported_ = false;
    central_->start(this);
}

void BlueToothService::startScanPeripheral() {
    if (central_ && !bluetoothPeripheral_)
        central_->scanForPeripherals();
}

void BlueToothService::stopScanPeripheral() {
    if (central_ && !bluetoothPeripheral_)
        central_->stopScan();
}

// Choosing the linked peripheral again does nothing. Another linked one is disconnected first, and
// another pending attempt is cancelled, so one identifier at most is being pursued.
void BlueToothService::connectBlueTooth(int index) {
    if (!central_ || index < 0 || index >= peripheralArray_.size()) {
        qCWarning(lcDevices) << "BLE scanner: no listed peripheral at" << index;
        return;
    }
    // A copy, because disconnectBlueTooth below changes the list and calls the name delegate while
    // the identifier is still needed.
    const QString identifier = peripheralArray_.at(index).peripheral.identifier;
    if (bluetoothPeripheral_ == identifier)
        return;
    if (bluetoothPeripheral_)
        disconnectBlueTooth();
    if (connecting_ && *connecting_ != identifier)
        central_->cancelPeripheralConnection(*connecting_);
    // Set before the request, since didConnectPeripheral cancels a connection whose identifier is
    // not the pending one.
    connecting_ = identifier;
    setState(index, stateConnecting);
    reloadNames();
    central_->connectPeripheral(identifier);
}

void BlueToothService::disconnectBlueTooth() {
    if (central_ && bluetoothPeripheral_)
        central_->cancelPeripheralConnection(*bluetoothPeripheral_);
    // With the identifier cleared, a later disconnect report no longer matches. A link ended on
    // purpose therefore shows "0", while a lost one shows "3".
    bluetoothPeripheral_.reset();
    resultString_.reset();
    for (qsizetype i = 0; i < peripheralArray_.size(); ++i)
        if (peripheralArray_.at(i).state == stateConnected)
            setState(i, stateDiscovered);
    reloadNames();
}

void BlueToothService::disconnectAndReSearchBlueToothDevice() {
    disconnectBlueTooth();
    // The pending attempt is cancelled separately, because disconnectBlueTooth handles only an
    // established link; both need the old central, which is dropped further down.
    if (central_ && connecting_)
        central_->cancelPeripheralConnection(*connecting_);
    connecting_.reset();
    peripheralArray_.clear();
    reloadNames();
    // blueToothInstall returns at once while a central exists, so the old one must go first.
    central_.reset();
    blueToothInstall();
    DeleteBluetoothInfo();
}

void BlueToothService::automaticBluetoothConnection() {
    blueToothInstall();
    // Armed for one match: didDiscoverPeripheral clears it when it connects the saved scanner, and
    // DeleteBluetoothInfo clears it when the wait fails.
    delegateBool_ = true;
    // A coarse timer may end the wait up to 5 % early.
    QTimer::singleShot(automaticConnectionMs, Qt::PreciseTimer, this,
                       &BlueToothService::automaticConnectionEnded);
}

void BlueToothService::automaticConnectionEnded() {
    // SaveBluetoothInfo sets this flag on every established link, so a scanner connected by hand
    // during the wait also counts as success.
    if (Globe::getInstall()->universalScanner)
        return;
    toastScanner(QStringLiteral("UF2200_bluetooth_connection_fails"));
    stopScanPeripheral();
    DeleteBluetoothInfo();
}

void BlueToothService::SaveBluetoothInfo() {
    // The name comes from the list. If the linked identifier is not listed, the name is saved
    // empty.
    const qsizetype index = bluetoothPeripheral_ ? indexOf(*bluetoothPeripheral_) : -1;
    const BlePeripheral peripheral = index >= 0 ? peripheralArray_.at(index).peripheral
                                                : BlePeripheral{bluetoothPeripheral_.value_or(QString()), {}};
    QSettings defaults;
    defaults.setValue(QStringLiteral("BluetoothSwitch"), true);
    defaults.setValue(QStringLiteral("BluetoothType"), scannerName());
    defaults.setValue(QStringLiteral("BluetoothName"), peripheral.name);
    defaults.setValue(QStringLiteral("BluetoothSerialNumber"), peripheral.identifier);
    defaults.sync();
    Globe::getInstall()->universalScanner = true;
    toastScanner(QStringLiteral("bluetooth_connected"));
}

// Also disarms the automatic connection. With the values removed, isSavedScanner compares with
// empty texts, which no listed peripheral matches because unnamed ones are turned away.
void BlueToothService::DeleteBluetoothInfo() {
    QSettings defaults;
    defaults.setValue(QStringLiteral("BluetoothSwitch"), false);
    for (const char* key : {"BluetoothType", "BluetoothName", "BluetoothSerialNumber"})
        defaults.remove(QLatin1String(key));
    defaults.sync();
    delegateBool_ = false;
    Globe::getInstall()->universalScanner = false;
}

void BlueToothService::centralManagerDidUpdateState(BleRadioState state) {
    switch (state) {
    case BleRadioState::PoweredOn:
        // Lets the next failure be logged again: off, unauthorized, off gives one warning until
        // the radio has been on.
        radioReported_ = false;
        central_->scanForPeripherals();
        return;
    case BleRadioState::PoweredOff:
    case BleRadioState::Unsupported:
    case BleRadioState::Unauthorized:
        // One line per radio change: a missing adapter or refused access keeps the service idle.
        if (!radioReported_)
            qCWarning(lcDevices) << "BLE scanner: Bluetooth is not on, state" << int(state);
        radioReported_ = true;
        return;
    case BleRadioState::Unknown:
        return;
    }
}

// Peripherals without a name are not listed, and a repeated sighting keeps its first entry.
// Entries are only appended, so a row index stays valid until the list is cleared.
void BlueToothService::didDiscoverPeripheral(const BlePeripheral& peripheral) {
    if (peripheral.name.isEmpty())
        return;
    qsizetype index = indexOf(peripheral.identifier);
    if (index < 0) {
        peripheralArray_.append({peripheral, stateDiscovered});
        index = peripheralArray_.size() - 1;
    }
    if (delegateBool_ && isSavedScanner(peripheral)) {
        connectBlueTooth(int(index));
        delegateBool_ = false;
    }
    reloadNames();
}

// Name and identifier must both match, so a scanner that now advertises another name is not
// reconnected.
bool BlueToothService::isSavedScanner(const BlePeripheral& peripheral) const {
    const QSettings defaults;
    return peripheral.name == defaults.value(QStringLiteral("BluetoothName")).toString() &&
           peripheral.identifier == defaults.value(QStringLiteral("BluetoothSerialNumber")).toString();
}

void BlueToothService::didConnectPeripheral(const QString& identifier) {
    // An empty optional equals no identifier, so a connection arriving with no attempt pending is
    // cancelled too.
    if (connecting_ != identifier) {
        // An attempt given up meanwhile.
        central_->cancelPeripheralConnection(identifier);
        return;
    }
    connecting_.reset();
    for (qsizetype i = 0; i < peripheralArray_.size(); ++i)
        setState(i, peripheralArray_.at(i).peripheral.identifier == identifier ? stateConnected
                                                                               : stateDiscovered);
    reloadNames();
    central_->stopScan();
    // Must be set before the two calls below: the service answer is checked against it, and
    // SaveBluetoothInfo reads it.
    bluetoothPeripheral_ = identifier;
    // A text left unfinished by an earlier link must not run into the first packet of this one.
    resultString_.reset();
    central_->discoverServices(identifier);
    SaveBluetoothInfo();
}

void BlueToothService::didFailToConnectPeripheral(const QString& identifier, const QString& error) {
    qCWarning(lcDevices) << "BLE scanner: could not connect" << identifier << error;
    // A failure of an attempt already replaced by another is only logged; acting on it would end
    // the newer attempt.
    if (connecting_ != identifier)
        return;
    connecting_.reset();
    linkEnded(identifier);
}

void BlueToothService::didDisconnectPeripheral(const QString& identifier, const QString& error) {
    qCInfo(lcDevices) << "BLE scanner: link to" << identifier << "ended" << error;
    if (bluetoothPeripheral_ == identifier)
        linkEnded(identifier);
}

// Common end of failed attempts, lost links and peripherals without the scanner service. With
// three entries and the second one lost, the states become "0", "3", "0". The saved scanner is
// kept, so a later automatic start can look for it again.
void BlueToothService::linkEnded(const QString& identifier) {
    if (bluetoothPeripheral_ == identifier)
        bluetoothPeripheral_.reset();
    resultString_.reset();
    for (qsizetype i = 0; i < peripheralArray_.size(); ++i)
        setState(i, peripheralArray_.at(i).peripheral.identifier == identifier ? stateLost : stateDiscovered);
    reloadNames();
    Globe::getInstall()->universalScanner = false;
}

void BlueToothService::didDiscoverServices(const QString& identifier, const QStringList& services,
                                           const BleError& error) {
    if (error) {
        qCWarning(lcDevices) << "BLE scanner: service discovery failed:" << *error;
        return;
    }
    if (bluetoothPeripheral_ != identifier)
        return;
    // Case is ignored because the same UUID may be written in upper or lower case.
    if (services.contains(scannerService, Qt::CaseInsensitive)) {
        central_->discoverCharacteristics(identifier, scannerService);
        return;
    }
    qCWarning(lcDevices) << "BLE scanner:" << identifier << "has no scanner service; disconnected";
    central_->cancelPeripheralConnection(identifier);
    // Called at once rather than on the disconnect report, which then finds no matching link and
    // changes nothing.
    linkEnded(identifier);
}

void BlueToothService::didDiscoverCharacteristics(const QString& identifier, const QString& service,
                                                  const QStringList& characteristics, const BleError& error) {
    if (error) {
        qCWarning(lcDevices) << "BLE scanner: characteristic discovery failed:" << *error;
        return;
    }
    if (bluetoothPeripheral_ != identifier || service.compare(scannerService, Qt::CaseInsensitive) != 0)
        return;
    // Notifications start only here; until then the linked scanner delivers no text.
    for (const QString& characteristic : characteristics)
        if (characteristic.compare(scannerCharacteristic, Qt::CaseInsensitive) == 0)
            central_->setNotifyValue(identifier, service, characteristic);
}

void BlueToothService::didUpdateValue(const QString& identifier, const QString& characteristic,
                                      const QByteArray& value) {
    if (bluetoothPeripheral_ != identifier ||
        characteristic.compare(scannerCharacteristic, Qt::CaseInsensitive) != 0)
        return;
    // Empty until the closing packet: number 1 of 2 with "AB" gives nothing, then 2 of 2 with "CD"
    // gives "ABCD".
    const std::optional<QString> text = resultString_.feed(value);
    if (!text)
        return;
    // A finished text is dropped when no living delegate implements the interface.
    if (auto* delegate = dynamic_cast<BlueToothDataDelegate*>(dataDelegate_.data()))
        delegate->showBlueToothData(*text);
}

qsizetype BlueToothService::indexOf(const QString& identifier) const {
    for (qsizetype i = 0; i < peripheralArray_.size(); ++i)
        if (peripheralArray_.at(i).peripheral.identifier == identifier)
            return i;
    return -1;
}

// The index must be valid, as it is not checked. Nothing is announced here; callers change all the
// states they need and then call reloadNames once.
void BlueToothService::setState(qsizetype index, const QString& state) {
    peripheralArray_[index].state = state;
}

void BlueToothService::reloadNames() {
    if (auto* delegate = dynamic_cast<BlueToothDeciveNameDelegate*>(nameDelegate_.data()))
        delegate->reloadBlueToothDeviceNameAndState(peripheralArray_);
}
