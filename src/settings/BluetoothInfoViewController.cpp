/*
 * Shows the linked reader in a panel above a one-row table and breaks its link after a
 * confirmation. The panel is made once, hidden, in viewDidLoad, then filled and placed at each
 * appearance, so it must exist before fillPanel or placePanel runs. Its button leads to
 * breakDevice, which asks, and from there to breakBluetoothDevice, which picks the service to
 * disconnect by the stored LinkedReader.
 */
#include "settings/BluetoothInfoViewController.h"

#include "controls/AlertPanel.h"
#include "controls/SettingTableCell.h"
#include "core/Globe.h"
#include "core/Tools.h"
#include "devices/BlueToothService.h"
#include "devices/UFXXXXBlueToothService.h"
#include "settings/BluetoothInfoFooterView.h"
#include "settings/BluetoothTypeViewController.h"
#include "settings/LinkedReader.h"

#include <QTimer>

BluetoothInfoViewController::BluetoothInfoViewController(QWidget* parent)
    : SettingScreen(QStringLiteral("UF2200_bluetooth_scanner_type"), parent) {
    setObjectName(QStringLiteral("BluetoothInfoViewController"));
}

void BluetoothInfoViewController::viewDidLoad() {
    SettingScreen::viewDidLoad();
    footerView = new BluetoothInfoFooterView(QRect(), this);
    // The callback holds a QPointer, so a press that arrives after the screen is destroyed does
    // nothing.
    footerView->breakDeviceBlock = [self = QPointer(this)] {
        if (self)
            self->breakDevice();
    };
    footerView->hideNow();
}

void BluetoothInfoViewController::viewWillAppear(bool animated) {
    SettingScreen::viewWillAppear(animated);
    // Refilled at each appearance, so a link changed on a screen pushed from here shows on the way
    // back.
    fillPanel();
    const Globe* globe = Globe::getInstall();
    placePanel(globe->screenWidth, globe->screenHight);
}

void BluetoothInfoViewController::backAction() {
    Globe::getInstall()->isGotoContentView = false;
    popScreen();
}

void BluetoothInfoViewController::screenRotation(float width, float height, int direction) {
    // With `this` as the context object, the delayed call is dropped if the screen is destroyed
    // within the 10 ms.
    QTimer::singleShot(rotationDelayMilliseconds, this, [this, width, height, direction] {
        SettingScreen::screenRotation(width, height, direction);
        placePanel(int(width), int(height));
    });
}

int BluetoothInfoViewController::numberOfRows(int section) const {
    return section == 0 ? 1 : 0;
}

QWidget* BluetoothInfoViewController::cellForRow(GroupedTable* /*table*/, int /*section*/, int /*row*/) {
    return SettingTableCell::codeSettingCell(
        QString(), Tools::getLocalizedString(QStringLiteral("UF2200_bluetooth_scanner_type")), false);
}

void BluetoothInfoViewController::didSelectRow(int /*section*/, int /*row*/) {
    push(new BluetoothTypeViewController);
}

void BluetoothInfoViewController::breakDevice() {
    auto* alert = new AlertPanel(QString(), QString());
    alert->addAction(
        Tools::getLocalizedString(QStringLiteral("UF2200_bluetooth_Disconnect")),
        [self = QPointer(this)] {
            if (self)
                self->breakBluetoothDevice();
        },
        AlertActionStyle::destructive);
    alert->addAction(
        Tools::getLocalizedString(QStringLiteral("UF2200_bluetooth_cancel")), [] {},
        AlertActionStyle::cancel);
    alert->present(this);
}

void BluetoothInfoViewController::breakBluetoothDevice() {
    // The type is read anew at the moment of confirming, not kept from when the panel was filled.
    if (LinkedReader::fromUserDefaults().isTecReader())
        breakTecLink();
    else
        breakScannerLink();
}

void BluetoothInfoViewController::breakScannerLink() {
    BlueToothService::getInstance()->disconnectAndReSearchBlueToothDevice();
    // The stop is handed to fadeOut as its callback and captures nothing, so it does not depend on
    // this screen still existing.
    footerView->fadeOut([] { BlueToothService::getInstance()->stopScanPeripheral(); });
}

void BluetoothInfoViewController::breakTecLink() {
    // With no claimed reader the disconnect is skipped: an alert says so and the panel is left as
    // it is.
    if (!UFXXXXBlueToothService::getInstance()->Claimed()) {
        auto* alert =
            new AlertPanel(Tools::getLocalizedString(QStringLiteral("UF2200_bluetooth_error")),
                           Tools::getLocalizedString(QStringLiteral("UF2200_bluetooth_not_connected")));
        alert->addAction(QStringLiteral("OK"), [] {});
        alert->present(this);
        return;
    }
    UFXXXXBlueToothService::getInstance()->disconnectDevice();
    footerView->fadeOut({});
}

void BluetoothInfoViewController::hiddenBluetoothDevice() {
    // The pointer is null until viewDidLoad has run, and a call by name from outside may come
    // before that.
    if (footerView)
        footerView->fadeOut({});
}

void BluetoothInfoViewController::fillPanel() {
    const std::optional<ReaderPanelLines> lines =
        readerPanelLines(LinkedReader::fromUserDefaults(), UFXXXXBlueToothService::getInstance()->Claimed(),
                         Globe::getInstall()->universalScanner);
    if (lines)
        footerView->showLines(*lines);
    else
        footerView->hideNow();
}

void BluetoothInfoViewController::placePanel(int width, int height) {
    // The panel starts halfway down and takes a third of the height: at a height of 900 it covers
    // 450 to 750. Raising it keeps the table from covering it.
    footerView->setGeometry(0, height / 2, width, height / 3);
    footerView->raise();
}
