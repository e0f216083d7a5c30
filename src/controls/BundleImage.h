#pragma once

#include <QPixmap>
#include <QString>

// The pictures that come with the terminal, from its resources.
namespace BundleImage {

// The picture of that file name among the bundle's images, read once a process; null when there
// is none.
QPixmap pixmap(const QString& name);

} // namespace BundleImage
