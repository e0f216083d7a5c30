/*
 * Loads the linked reader's record from the user defaults and turns it, with the live connection
 * state passed in by the caller, into the two panel lines or nothing.
 */
#include "settings/LinkedReader.h"

#include "devices/UFXXXXBlueToothService.h"

#include <QSettings>

LinkedReader LinkedReader::fromUserDefaults() {
    const QSettings defaults;
    return {defaults.value(QStringLiteral("BluetoothSwitch")).toBool(),
            defaults.value(QStringLiteral("BluetoothType")).toString(),
            defaults.value(QStringLiteral("BluetoothName")).toString(),
            defaults.value(QStringLiteral("BluetoothSerialNumber")).toString()};
}

bool LinkedReader::isTecReader() const {
    return UFXXXXBlueToothService::isTecModel(type);
}

std::optional<ReaderPanelLines> readerPanelLines(const LinkedReader& reader, bool tecClaimed,
                                                 bool universalScannerConnected) {
    if (!reader.bluetoothSwitch)
        return std::nullopt;
    // The branches exclude each other: a TEC reader that is not claimed gives nothing even while
    // the universal scanner is connected.
    if (reader.isTecReader())
        return tecClaimed ? std::optional(ReaderPanelLines{reader.type, reader.serialNumber}) : std::nullopt;
    return universalScannerConnected ? std::optional(ReaderPanelLines{reader.type, reader.name})
                                     : std::nullopt;
}
