#pragma once

#include <QString>

// What a camera screen shows on a machine without a camera, and how long it shows it before the
// screen closes by itself.
namespace CameraNotice {

// The localised "camera_unavailable".
QString text();
constexpr int closeAfterMs = 2000;

} // namespace CameraNotice
