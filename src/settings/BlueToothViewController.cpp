/*
 * Lists the peripherals the Bluetooth service reports and turns taps into connect or disconnect
 * requests. Loading starts the scan and registers the screen as the service's name delegate; each
 * report then replaces the screen's copy of the list, and the table is rebuilt from that copy. The
 * activity indicator starts at every appearance and stops once a row is connected. Scanning stops
 * when the screen disappears, while the registration is dropped on destruction.
 */
#include "settings/BlueToothViewController.h"

#include "controls/ActivityIndicatorView.h"
#include "controls/AlertPanel.h"
#include "controls/GroupedTable.h"
#include "controls/NavigationItem.h"
#include "controls/SettingTableCell.h"
#include "core/Tools.h"

namespace {

// States are compared as text. This one ends the wait and makes a tap ask before disconnecting.
const QString connectedState = QStringLiteral("2");

} // namespace

BlueToothViewController::BlueToothViewController(QWidget* parent)
    : SettingScreen(QStringLiteral("setting_bluetooth_title"), parent) {
    setObjectName(QStringLiteral("BlueToothViewController"));
}

BlueToothViewController::~BlueToothViewController() {
    BlueToothService* service = BlueToothService::getInstance();
    // Cleared only if this screen is still the delegate, so a successor's registration survives.
    // Without the clearing the service would keep a pointer to a destroyed screen.
    if (service->blueToothNameDelegate() == this)
        service->setBlueToothNameDelegate(nullptr);
}

void BlueToothViewController::viewDidLoad() {
    SettingScreen::viewDidLoad();
    BlueToothService* service = BlueToothService::getInstance();
    // A sighting of the saved scanner must not connect it while the operator picks one.
    service->setDelegateBool(false);
    service->startScanPeripheral();
    service->blueToothInstall();
    service->setBlueToothNameDelegate(this);
    // The service may hold a list already; it is shown at once instead of waiting for the next
    // report.
    if (!service->peripheralArray().isEmpty())
        reloadBlueToothDeviceNameAndState(service->peripheralArray());
}

void BlueToothViewController::viewWillAppear(bool animated) {
    SettingScreen::viewWillAppear(animated);
    // Made at the first appearance and reused later. The guarded pointer turns null if the view is
    // deleted elsewhere, and then a new one is made.
    if (!activity) {
        activity = new ActivityIndicatorView;
        activity->resize(activitySide, activitySide);
        NavigationItem::of(this)->setRightBarCustomView(activity);
    }
    startActivityLoading();
    // A row shown connected already ends the wait.
    if (hasConnectedRow())
        stopActivityLoading();
}

void BlueToothViewController::viewWillDisappear(bool animated) {
    SettingScreen::viewWillDisappear(animated);
    BlueToothService::getInstance()->stopScanPeripheral();
}

void BlueToothViewController::backAction() {
    popScreen();
}

void BlueToothViewController::reloadBlueToothDeviceNameAndState(
    const QList<BlePeripheralEntry>& peripheralArray) {
    // The copy must be replaced before the reload, because numberOfRows and cellForRow read it. It
    // is kept even when there is no table yet.
    blueToothDevice = peripheralArray;
    if (settingTable())
        settingTable()->reloadData();
    if (hasConnectedRow())
        stopActivityLoading();
}

bool BlueToothViewController::hasConnectedRow() const {
    // An empty list has no connected row, so the indicator keeps running until a device is
    // connected.
    return std::any_of(blueToothDevice.cbegin(), blueToothDevice.cend(),
                       [](const BlePeripheralEntry& entry) { return entry.state == connectedState; });
}

void BlueToothViewController::startActivityLoading() {
    if (activity)
        activity->startAnimating();
}

void BlueToothViewController::stopActivityLoading() {
    if (activity)
        activity->stopAnimating();
}

// Nothing is disconnected here: only the OK action calls the service, and Cancel does nothing.
// Neither action captures the screen.
void BlueToothViewController::showAlertView() {
    auto* alert = new AlertPanel(Tools::getLocalizedString(QStringLiteral("bluetooth_disconnectTitle")),
                                 Tools::getLocalizedString(QStringLiteral("bluetooth_disconnectMessage")));
    alert->addAction(QStringLiteral("Cancel"), [] {});
    alert->addAction(QStringLiteral("OK"),
                     [] { BlueToothService::getInstance()->disconnectAndReSearchBlueToothDevice(); });
    alert->present(this);
}

int BlueToothViewController::numberOfRows(int section) const {
    return section == 0 ? int(blueToothDevice.size()) : 0;
}

QWidget* BlueToothViewController::cellForRow(GroupedTable* /*table*/, int /*section*/, int row) {
    // The row must lie within the copied list, whose size numberOfRows reports.
    const BlePeripheralEntry& entry = blueToothDevice.at(row);
    return SettingTableCell::detailCell(entry.peripheral.name, stateText(entry.state));
}

void BlueToothViewController::didSelectRow(int /*section*/, int row) {
    // A tap outside the current list is dropped: with three devices only rows 0 to 2 pass.
    if (row < 0 || row >= blueToothDevice.size())
        return;
    // Every other state, including connecting and failed, leads to a connect request. The service
    // gets the row number and not the entry, so the table must keep the order of the list it was
    // handed.
    if (blueToothDevice.at(row).state == connectedState)
        showAlertView();
    else
        BlueToothService::getInstance()->connectBlueTooth(row);
}

QString BlueToothViewController::stateText(const QString& state) {
    // The table of keys is built once, but the text is looked up at each call. State "3" gives the
    // text for bluetooth_connectFailed; a state such as "7" is not in the table and gives an empty
    // string.
    static const QHash<QString, QString> keys = {
        {QStringLiteral("0"), QStringLiteral("bluetooth_unconnect")},
        {QStringLiteral("1"), QStringLiteral("bluetooth_connecting")},
        {connectedState, QStringLiteral("bluetooth_connected")},
        {QStringLiteral("3"), QStringLiteral("bluetooth_connectFailed")}};
    const auto key = keys.constFind(state);
    return key == keys.cend() ? QString() : Tools::getLocalizedString(*key);
}
