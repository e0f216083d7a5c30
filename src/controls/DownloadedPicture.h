#pragma once

#include <QPixmap>
#include <QSizeF>
#include <QString>

// A picture named by page data, read from the Download folder (Globe.downLoadPath). Names that
// would leave the folder and files that cannot be read give a null pixmap.
class DownloadedPicture {
public:
    DownloadedPicture() = delete;

    static QPixmap load(const QString& name);
    static QPixmap scaled(const QString& name, const QSizeF& size);
    // A background text names a picture file when it holds a ".".
    static bool namesPicture(const QString& background) { return background.contains(QLatin1Char('.')); }
};
