#pragma once

#include <QString>

#include <optional>

// What one read of the searched tag says about its signal.
namespace LocateSignal {

// Whole dBm from the library's tenths (a 16-bit two's-complement value carried as 0 to 65535);
// nothing for a value outside that range.
std::optional<float> scaledRssi(int carried);
// "-70.0 dBm": the shortest text of the value, always with a decimal point.
QString signalText(float rssi);
// 1 (nearest) to 4 for the result picture's marker; 5 for the separate result box.
int resultBandOf(float rssi);

inline constexpr int resultBoxBand = 5;

} // namespace LocateSignal
