#pragma once

// The torch of the camera reader view; the camera scan path fills this in.
namespace CameraReaderTorch {
void switchOff();
}
