/*
 * Lists the reader kinds and pushes the screen that belongs to the chosen row. The titles in
 * dataArray give both the row count and the cell texts, while didSelectRow goes by the Row enum,
 * so the two must keep the same order.
 */
#include "settings/BluetoothTypeViewController.h"

#include "controls/SettingTableCell.h"
#include "core/Globe.h"
#include "core/Tools.h"
#include "settings/BlueToothViewController.h"
#include "settings/UFReaderViewController.h"

BluetoothTypeViewController::BluetoothTypeViewController(QWidget* parent)
    : SettingScreen(QStringLiteral("UF2200_bluetooth_scanner_type"), parent) {
    setObjectName(QStringLiteral("BluetoothTypeViewController"));
}

void BluetoothTypeViewController::viewDidLoad() {
    // The first title is also the reader type a linked generic scanner stores.
    dataArray = {Tools::getLocalizedString(QStringLiteral("UF2200_bluetooth_universal_scanner")),
                 UFModel::uf2200().model, UFModel::uf3000().model};
    // Called after the titles are set, so that a table filled during the base call already finds
    // its rows.
    SettingScreen::viewDidLoad();
}

void BluetoothTypeViewController::backAction() {
    popScreen();
}

int BluetoothTypeViewController::numberOfRows(int section) const {
    return section == 0 ? int(dataArray.size()) : 0;
}

QWidget* BluetoothTypeViewController::cellForRow(GroupedTable* /*table*/, int /*section*/, int row) {
    // QStringList::value gives an empty title for a row out of range, where at() would assert.
    return SettingTableCell::codeSettingCell(QString(), dataArray.value(row), false);
}

void BluetoothTypeViewController::didSelectRow(int /*section*/, int row) {
    switch (row) {
    case universalScanner:
        Globe::getInstall()->isGotoContentView = true;
        return push(new BlueToothViewController);
    case uf2200:
        return push(new UF2200ViewController);
    case uf3000:
        return push(new UF3000ViewController);
    default:
        return;
    }
}
