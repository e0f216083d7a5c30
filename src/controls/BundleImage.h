#pragma once

#include <QImage>
#include <QPixmap>
#include <QString>

// The pictures that come with the terminal, from its resources.
namespace BundleImage {

// The picture of that file name among the bundle's images; null when there is none.
QImage image(const QString& name);
// The same, read once a process, for the screen.
QPixmap pixmap(const QString& name);

} // namespace BundleImage
