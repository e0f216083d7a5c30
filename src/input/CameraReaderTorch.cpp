#include "input/CameraReaderTorch.h"

#include "core/Logging.h"

namespace CameraReaderTorch {

void switchOff() {
    qCDebug(lcInput) << "no camera reader view: torch stays off";
}

} // namespace CameraReaderTorch
