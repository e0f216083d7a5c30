/*
 * Turns off the torches of all camera reader views through one call.
 */
#include "input/CameraReaderTorch.h"

#include "platform/ZbarReaderView.h"

namespace CameraReaderTorch {

void switchOff() {
    ZbarReaderView::switchOffAllTorches();
}

} // namespace CameraReaderTorch
