#pragma once

#include <QString>

#include <optional>

// The Bluetooth reader the user defaults name as linked ("BluetoothSwitch", "BluetoothType",
// "BluetoothName", "BluetoothSerialNumber"); the reader services write them.
struct LinkedReader {
    bool bluetoothSwitch = false;
    QString type;
    QString name;
    QString serialNumber;

    static LinkedReader fromUserDefaults();
    // A TEC UF reader; any other type is the generic scanner.
    bool isTecReader() const;
};

// The two lines of the reader information panel: the reader type and its number.
struct ReaderPanelLines {
    QString type;
    QString number;

    friend bool operator==(const ReaderPanelLines& a, const ReaderPanelLines& b) {
        return a.type == b.type && a.number == b.number;
    }
};

// What the panel shows of the linked reader: nothing unless the reader is really connected (a TEC
// reader claimed, the generic scanner connected); a TEC reader's serial, the scanner's name.
std::optional<ReaderPanelLines> readerPanelLines(const LinkedReader& reader, bool tecClaimed,
                                                 bool universalScannerConnected);
