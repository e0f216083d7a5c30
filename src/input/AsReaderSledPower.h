#pragma once

#include <QString>

#include <optional>

// What the AsReader sled says of its readers when the page controller picks a power call.
struct SledReaders {
    int selected = 0;
    bool canUseBarcode = false;
    bool canUseRfid = false;
    bool powerOn = false;
};

// One power call: the reader (0 barcode, 1 RFID) switched on or off.
struct SledPowerCall {
    bool on = false;
    int reader = 0;

    bool operator==(const SledPowerCall& other) const { return on == other.on && reader == other.reader; }
};

// The sled follows the focused input: the selected reader that the input does not want is powered
// off, and the wanted one is powered on once the sled reports state 0.
namespace AsReaderSledPower {

constexpr int rfidScanMode = 4;

// The reader an input of the scan mode wants.
int wantedReader(int scanMode);
// The switch to the input's reader (focus, attach): the reader to power off, if any.
std::optional<SledPowerCall> switchTo(int scanMode, const SledReaders& sled);
// State report 255: the reader to power off, if any.
std::optional<SledPowerCall> afterStateLost(int scanMode, const SledReaders& sled);
// Attach with no focused input: the reader remembered in "ASReaderMode" to power on, if any.
std::optional<SledPowerCall> rememberedReader(const QString& asReaderMode, const SledReaders& sled);

} // namespace AsReaderSledPower
