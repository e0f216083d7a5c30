#include "controls/BundleImage.h"

#include <QFileInfo>
#include <QImageReader>
#include <QPixmapCache>

QImage BundleImage::image(const QString& name) {
    // Told the format and not to guess it, the reader takes Qt's own decoder at once. Otherwise it
    // loads every image-format plugin to ask whether it reads the format, a few milliseconds on
    // the road of the first page with an icon.
    QImageReader reader(QStringLiteral(":/images/") + name, QFileInfo(name).suffix().toLatin1());
    reader.setAutoDetectImageFormat(false);
    return reader.read();
}

QPixmap BundleImage::pixmap(const QString& name) {
    const QString key = QStringLiteral("tarvo-bundle:") + name;
    QPixmap picture;
    if (QPixmapCache::find(key, &picture))
        return picture;
    picture = QPixmap::fromImage(image(name));
    if (!picture.isNull())
        QPixmapCache::insert(key, picture);
    return picture;
}
