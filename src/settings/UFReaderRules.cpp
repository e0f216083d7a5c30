/*
 * Decides how a pairing screen opens and what its rows show and offer, without touching the
 * service or a widget itself. The two models mirror each other through model and other, and a
 * missing claim settles each decision before names or serials are compared.
 */
#include "settings/UFReaderRules.h"

#include "devices/UFXXXXBlueToothService.h"

const UFModel& UFModel::uf2200() {
    static const UFModel model{UFXXXXBlueToothService::uf2200, UFXXXXBlueToothService::uf3000, true, false};
    return model;
}

const UFModel& UFModel::uf3000() {
    static const UFModel model{UFXXXXBlueToothService::uf3000, UFXXXXBlueToothService::uf2200, false, true};
    return model;
}

UFOpening ufOpening(const UFModel& model, bool claimed, const QString& openType) {
    if (!claimed)
        return UFOpening::openAndScan;
    if (openType == model.model)
        return UFOpening::scan;
    if (openType == model.other)
        return UFOpening::askOtherModel;
    return UFOpening::nothing;
}

bool ufRowChecked(const UFModel& model, const QString& serial, bool claimed, const LinkedReader& linked) {
    // For uf2200 a claim with the switch off still shows no mark; uf3000 skips the switch.
    if (!claimed || (model.checkmarkNeedsSwitch && !linked.bluetoothSwitch))
        return false;
    return serial == linked.serialNumber;
}

QList<UFRowAction> ufRowActions(bool rowChecked) {
    if (rowChecked)
        return {UFRowAction::connection, UFRowAction::disconnect, UFRowAction::cancel};
    return {UFRowAction::connection, UFRowAction::cancel};
}

QString ufRowText(const QString& serial) {
    return QStringLiteral("No.") + serial;
}
