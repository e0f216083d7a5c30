/*
 * Shows a list of entries and hands the choice back through the value label alone: the label's
 * text decides which row is checked, and a picked row overwrites that text before the screen pops.
 * The entries and the label have to be set before the table asks for its rows.
 */
#include "settings/MutiOptionController.h"

#include "controls/SettingTableCell.h"
#include "core/Globe.h"

#include <QLabel>

MutiOptionController::MutiOptionController(QWidget* parent)
    : SettingScreen(QStringLiteral("setting_code_title_code"), parent) {
    setObjectName(QStringLiteral("MutiOptionController"));
}

MutiOptionController::MutiOptionController(const QString& titleKey, int backPosition, QWidget* parent)
    : SettingScreen(titleKey, parent), backPosition_(backPosition) {}

void MutiOptionController::viewWillDisappear(bool animated) {
    Globe::getInstall()->isGotoContentView = false;
    SettingScreen::viewWillDisappear(animated);
}

void MutiOptionController::backAction() {
    popToPosition(backPosition_);
}

int MutiOptionController::numberOfRows(int section) const {
    return section == 0 ? int(dataArray.size()) : 0;
}

QWidget* MutiOptionController::cellForRow(GroupedTable* /*table*/, int /*section*/, int row) {
    const QString& entry = dataArray.at(row);
    // Case is ignored, so a label reading utf-8 still checks the entry UTF-8; without a label no
    // row is checked.
    const bool checked = valueLabel && valueLabel->text().compare(entry, Qt::CaseInsensitive) == 0;
    return SettingTableCell::checkCell(entry, checked);
}

void MutiOptionController::didSelectRow(int /*section*/, int row) {
    if (row < 0 || row >= dataArray.size())
        return;
    if (valueLabel)
        valueLabel->setText(dataArray.at(row));
    popToPosition(backPosition_);
}
