#pragma once

// The torch of the camera reader view.
namespace CameraReaderTorch {
void switchOff();
}
