/*
 * Drives a reader pairing screen whose rows come from service callbacks. Loading the view
 * registers it as the service's data source, and ufOpening then decides whether it scans, opens
 * and scans, asks or stays idle. Scan results fill dataArray, and a tapped row is kept in
 * selectIndexPath until the alert's connection action uses it. Connecting runs off the main thread
 * while an overlay shows and the scroll view is disabled, until a service callback schedules the
 * release of both.
 */
#include "settings/UFReaderViewController.h"

#include "controls/AlertPanel.h"
#include "controls/GroupedTable.h"
#include "controls/NavigationItem.h"
#include "controls/ScrollView.h"
#include "controls/SettingTableCell.h"
#include "core/Globe.h"
#include "core/MainThread.h"
#include "core/Tools.h"
#include "devices/UFXXXXBlueToothService.h"
#include "pagerunner/ViewController.h"
#include "platform/ProgressOverlay.h"

#include <QTimer>

namespace {

UFXXXXBlueToothService* service() {
    return UFXXXXBlueToothService::getInstance();
}

QString localized(const char* key) {
    return Tools::getLocalizedString(QLatin1String(key));
}

// The page controller applies the stored channel mask and RFID settings to the new reader.
void applyRfidSettings(QObject* pageController) {
    // The cast gives null for a null pointer or another type, and the settings are then skipped.
    if (auto* controller = qobject_cast<ViewController*>(pageController)) {
        controller->UF2200RfidChannel();
        controller->UF2200RfidConfig();
    }
}

} // namespace

UFReaderViewController::UFReaderViewController(const UFModel& model, QWidget* parent)
    : SettingScreen(QString(), parent), model_(model) {
    setObjectName(model.model == UFModel::uf2200().model ? QStringLiteral("UF2200ViewController")
                                                         : QStringLiteral("UF3000ViewController"));
}

void UFReaderViewController::viewDidLoad() {
    SettingScreen::viewDidLoad();
    NavigationItem::of(this)->setTitle(model_.model);
    // Registered before the scan below starts, so that its results have a screen to reach.
    service()->setDataSource(this);
    // With the uf3000 screen and uf2200 claimed this gives askOtherModel, and nothing is opened or
    // scanned until the alert is answered.
    switch (ufOpening(model_, service()->Claimed(), service()->OpenType())) {
    case UFOpening::scan:
        return ScanningDevice();
    case UFOpening::askOtherModel:
        return askToDisconnectOtherModel();
    case UFOpening::nothing:
        return;
    case UFOpening::openAndScan:
        service()->Open(model_.model);
        return ScanningDevice();
    }
}

void UFReaderViewController::viewWillAppear(bool animated) {
    SettingScreen::viewWillAppear(animated);
    NavigationItem::of(this)->setRightBarButton(localized("UF2200_bluetooth_scanning"),
                                                [this] { scanAction(); });
}

void UFReaderViewController::viewWillDisappear(bool animated) {
    SettingScreen::viewWillDisappear(animated);
    if (model_.stopsScanOnDisappear)
        service()->stopScan();
}

void UFReaderViewController::backAction() {
    popScreen();
}

void UFReaderViewController::scanDeviceList(const QStringList& names, int result) {
    // A nonzero result keeps the rows already listed and only schedules the release of the screen.
    if (result != 0)
        return becomeUsableLater();
    dataArray = names;
    settingTable()->reloadData();
}

void UFReaderViewController::connectionDeviceOpenResult(int result) {
    // Scheduled for either result, because linkDevice disabled the scroll view and a failed
    // connection must free it too.
    becomeUsableLater();
    // A failed connection keeps the rows as they are until the next scan.
    if (result == 0)
        settingTable()->reloadData();
}

void UFReaderViewController::equipmentShutDown() {
    dataArray.clear();
    settingTable()->reloadData();
}

void UFReaderViewController::scanAction() {
    service()->Open(model_.model);
    ScanningDevice();
}

void UFReaderViewController::ScanningDevice() {
    service()->scanDevice();
}

void UFReaderViewController::linkDevice() {
    // The list may have been emptied or replaced while the alert was open, so the remembered row
    // is checked again.
    if (selectIndexPath < 0 || selectIndexPath >= dataArray.size())
        return;
    const QString serial = dataArray.at(selectIndexPath);
    overlay_ = ProgressOverlay::showHUDAddedTo(this, true);
    overlay_->setLabelText(QStringLiteral("Loading"));
    overlay_->setRemoveFromSuperViewOnHide(true);
    settingScrollView()->setEnabled(false);
    // The result reaches this screen through the service; the settings go to the page controller
    // in charge, whether or not the screen still shows.
    QObject* pageController = Globe::getInstall()->viewController.get().data();
    // The serial is captured by value, since dataArray may change on the main thread while the
    // connection runs.
    runOffMain(
        pageController, [serial] { return service()->connectionDeviceOpen(serial); },
        [pageController](int result) {
            if (result == 0)
                applyRfidSettings(pageController);
        });
}

void UFReaderViewController::breakDevice(int row) {
    // Checked again at the time of the tap, as the link may have changed since the alert was
    // built.
    if (!service()->Claimed() || !rowChecked(row))
        return;
    service()->disconnectDevice();
    scanAction();
}

bool UFReaderViewController::rowChecked(int row) const {
    // The linked reader is fetched on each call and not kept, so a table reload shows the link as
    // it is then.
    return ufRowChecked(model_, dataArray.value(row), service()->Claimed(), LinkedReader::fromUserDefaults());
}

int UFReaderViewController::numberOfRows(int section) const {
    return section == 0 ? int(dataArray.size()) : 0;
}

QWidget* UFReaderViewController::cellForRow(GroupedTable* /*table*/, int /*section*/, int row) {
    const QString text = ufRowText(dataArray.value(row));
    return rowChecked(row) ? SettingTableCell::checkCell(text, true)
                           : SettingTableCell::codeSettingCell(QString(), text, false);
}

void UFReaderViewController::didSelectRow(int /*section*/, int row) {
    if (row < 0 || row >= dataArray.size())
        return;
    selectIndexPath = row;
    showRowAlert(row);
}

void UFReaderViewController::askToDisconnectOtherModel() {
    auto* alert =
        new AlertPanel(QString(), localized("UF2200_bluetooth_pushView_disconnect").arg(model_.other));
    // The guarded pointer turns null when the screen is destroyed, so a late answer does nothing.
    alert->addAction(localized("UF2200_bluetooth_cancel"), [self = QPointer(this)] {
        if (self)
            self->popScreen();
    });
    alert->addAction(
        localized("UF2200_bluetooth_Disconnect"),
        [self = QPointer(this)] {
            if (!self)
                return;
            service()->disconnectDevice();
            // This opens the screen's own model, so agreeing on the uf2200 screen drops the uf3000
            // reader and scans for uf2200.
            self->scanAction();
        },
        AlertActionStyle::destructive);
    alert->present(this);
}

void UFReaderViewController::showRowAlert(int row) {
    auto* alert = new AlertPanel(model_.model, QString());
    const QPointer<UFReaderViewController> self(this);
    // The choice is fixed when the alert is built: a checked row gets three actions, another row
    // two.
    for (const UFRowAction action : ufRowActions(rowChecked(row))) {
        switch (action) {
        case UFRowAction::connection:
            alert->addAction(localized("UF2200_bluetooth_connection"), [self] {
                if (self)
                    self->linkDevice();
            });
            break;
        case UFRowAction::disconnect:
            alert->addAction(
                localized("UF2200_bluetooth_Disconnect"),
                [self, row] {
                    if (self)
                        self->breakDevice(row);
                },
                AlertActionStyle::destructive);
            break;
        case UFRowAction::cancel:
            alert->addAction(localized("UF2200_bluetooth_cancel"), [] {});
            break;
        }
    }
    alert->present(this);
}

void UFReaderViewController::becomeUsableLater() {
    // The timer is bound to this screen and does not fire after its destruction. The overlay may
    // be null here, for instance when a scan fails before a connection was tried.
    QTimer::singleShot(overlayHideMilliseconds, this, [this] {
        if (overlay_)
            overlay_->hide(true);
        settingScrollView()->setEnabled(true);
    });
}
