/*
 * Finds a picture by name inside the Download folder and reads it from disk on each call; scaled
 * builds on load and passes its null pixmap on.
 */
#include "controls/DownloadedPicture.h"

#include "core/Globe.h"
#include "core/Logging.h"
#include "core/SafePath.h"

#include <cmath>

QPixmap DownloadedPicture::load(const QString& name) {
    const std::optional<QString> path = SafePath::fileIn(Globe::getInstall()->downLoadPath, name);
    if (!path)
        return {};
    QPixmap picture(*path);
    if (picture.isNull())
        qCInfo(lcControls) << "no picture in the Download folder named" << name;
    return picture;
}

QPixmap DownloadedPicture::scaled(const QString& name, const QSizeF& size) {
    const QPixmap picture = load(name);
    // Rounded up, so 10.2 by 5.5 becomes 11 by 6 pixels; a side of zero or less makes the target
    // empty and the result null.
    const QSize target(static_cast<int>(std::ceil(size.width())), static_cast<int>(std::ceil(size.height())));
    if (picture.isNull() || target.isEmpty())
        return {};
    return picture.scaled(target, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
}
