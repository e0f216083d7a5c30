#include "platform/BluetoothAccessoryPicker.h"

#include "platform/SimulatedTecSuite.h"

// There is no system picker here: the simulated reader library pairs the readers it holds waiting.
void BluetoothAccessoryPicker::show(std::function<void(const std::optional<QString>& error)> completion) {
    SimulatedTecSuite::getInstance()->showBluetoothAccessoryPicker(std::move(completion));
}
