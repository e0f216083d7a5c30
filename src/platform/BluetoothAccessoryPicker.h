#pragma once

#include <QString>

#include <functional>
#include <optional>

// The system's Bluetooth accessory picker, shown without a name filter. It completes on the main
// thread: nothing when readers were paired, else the error (the operator cancelled).
namespace BluetoothAccessoryPicker {

void show(std::function<void(const std::optional<QString>& error)> completion);

} // namespace BluetoothAccessoryPicker
