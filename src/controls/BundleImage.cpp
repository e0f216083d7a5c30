#include "controls/BundleImage.h"

#include <QFileInfo>
#include <QImageReader>
#include <QPixmapCache>

QPixmap BundleImage::pixmap(const QString& name) {
    const QString key = QStringLiteral("tarvo-bundle:") + name;
    QPixmap picture;
    if (QPixmapCache::find(key, &picture))
        return picture;
    // Told the format and not to guess it, the reader takes Qt's own decoder at once. Otherwise it
    // loads every image-format plugin to ask whether it reads the format, a few milliseconds on
    // the road of the first page with an icon.
    QImageReader reader(QStringLiteral(":/images/") + name, QFileInfo(name).suffix().toLatin1());
    reader.setAutoDetectImageFormat(false);
    picture = QPixmap::fromImage(reader.read());
    if (!picture.isNull())
        QPixmapCache::insert(key, picture);
    return picture;
}
