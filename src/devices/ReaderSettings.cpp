#include "devices/ReaderSettings.h"

#include "core/Logging.h"
#include "devices/DensoSP1ToolService.h"

namespace ReaderSettings {

void sp1SetSettingParameter() {
    DensoSP1ToolService::getInstance()->setSettingParameter(std::nullopt);
}

void asReaderRfidConfig() {
    qCInfo(lcDevices) << "AsReader service not available to apply the RFID settings";
}

} // namespace ReaderSettings
