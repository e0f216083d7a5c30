/*
 * Decides which sled reader to power on or off from a scan mode and a snapshot of the sled. It
 * touches no hardware: an empty result means no power call, and otherwise the caller carries it
 * out.
 */
#include "input/AsReaderSledPower.h"

namespace {

constexpr int barcodeReader = 0;
constexpr int rfidReader = 1;

} // namespace

namespace AsReaderSledPower {

int wantedReader(int scanMode) {
    return scanMode == rfidScanMode ? rfidReader : barcodeReader;
}

std::optional<SledPowerCall> afterStateLost(int scanMode, const SledReaders& sled) {
    if (scanMode == rfidScanMode) {
        // The unwanted reader is switched off only if the other can take over: mode 4 with reader
        // 0 selected and RFID usable gives {off, 0}.
        if (sled.selected == barcodeReader && sled.canUseRfid)
            return SledPowerCall{false, barcodeReader};
    } else if (sled.selected == rfidReader && sled.canUseBarcode) {
        return SledPowerCall{false, rfidReader};
    }
    return std::nullopt;
}

std::optional<SledPowerCall> switchTo(int scanMode, const SledReaders& sled) {
    if (!sled.canUseRfid)
        return std::nullopt;
    return afterStateLost(scanMode, sled);
}

std::optional<SledPowerCall> rememberedReader(const QString& asReaderMode, const SledReaders& sled) {
    // Nothing remembered counts as "0", the barcode reader.
    const QString mode = asReaderMode.isEmpty() ? QStringLiteral("0") : asReaderMode;
    // Without RFID the remembered value is ignored.
    if (!sled.canUseRfid)
        return SledPowerCall{true, barcodeReader};
    if (mode == QLatin1String("1"))
        return SledPowerCall{true, rfidReader};
    if (mode == QLatin1String("0") && sled.canUseBarcode)
        return SledPowerCall{true, barcodeReader};
    return std::nullopt;
}

} // namespace AsReaderSledPower
