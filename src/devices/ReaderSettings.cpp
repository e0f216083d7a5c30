#include "devices/ReaderSettings.h"

#include "core/Logging.h"

namespace ReaderSettings {

void sp1SetSettingParameter() {
    qCInfo(lcDevices) << "SP1 sled service not available to apply the RFID settings";
}

void asReaderRfidConfig() {
    qCInfo(lcDevices) << "AsReader service not available to apply the RFID settings";
}

} // namespace ReaderSettings
