#include "devices/ReaderSettings.h"

#include "core/MainThread.h"
#include "devices/AsReaderToolService.h"
#include "devices/DensoSP1ToolService.h"

namespace ReaderSettings {

void sp1SetSettingParameter() {
    DensoSP1ToolService::getInstance()->setSettingParameter(std::nullopt);
}

// The gun's reader object is used from the main thread only.
void asReaderRfidConfig() {
    runOnMain([] { AsReaderToolService::getInstance()->ASRRfidConfig(); });
}

} // namespace ReaderSettings
