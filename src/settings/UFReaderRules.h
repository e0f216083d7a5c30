#pragma once

#include "settings/LinkedReader.h"

#include <QList>
#include <QString>

// What tells the two TEC UF reader pairing screens apart.
struct UFModel {
    // The screen's own model and the other one.
    QString model;
    QString other;
    // The check mark of the linked row also needs the user default "BluetoothSwitch".
    bool checkmarkNeedsSwitch = false;
    // Leaving the screen stops the reader scan.
    bool stopsScanOnDisappear = false;

    static const UFModel& uf2200();
    static const UFModel& uf3000();
};

// What a pairing screen does when it is built, by the service's claim and opened model.
enum class UFOpening {
    scan,          // its own model is claimed: scan without opening again
    askOtherModel, // the other model is claimed: ask whether to disconnect it
    nothing,       // a claimed reader of no known model
    openAndScan,   // nothing claimed: open its model and scan
};
UFOpening ufOpening(const UFModel& model, bool claimed, const QString& openType);

// Whether the row of the serial shows the check mark of the linked reader.
bool ufRowChecked(const UFModel& model, const QString& serial, bool claimed, const LinkedReader& linked);

// The actions of a row's alert, in their order; disconnect only on the checked row.
enum class UFRowAction { connection, disconnect, cancel };
QList<UFRowAction> ufRowActions(bool rowChecked);

// The row's text: "No." and the serial.
QString ufRowText(const QString& serial);
