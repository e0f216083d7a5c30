/*
 * Checks a single name before joining it to a folder, and judges a finished path by how it reads
 * relative to that folder.
 */
#include "core/SafePath.h"

#include "core/Logging.h"

#include <QDir>

bool SafePath::isPlainName(const QString& name) {
    return !name.isEmpty() && name != QLatin1String(".") && name != QLatin1String("..") &&
           !name.contains(QLatin1Char('/')) && !name.contains(QLatin1Char('\\')) && !name.contains(QChar(0));
}

std::optional<QString> SafePath::fileIn(const QString& folder, const QString& name) {
    if (!isPlainName(name)) {
        qCWarning(lcCore) << "refused a name that would leave its folder:" << name;
        return std::nullopt;
    }
    return folder + QLatin1Char('/') + name;
}

bool SafePath::isInside(const QString& folder, const QString& path) {
    // For folder /a/b, the path /a/b/../c cleans to /a/c and becomes "../c", which is refused;
    // /a/b/c becomes "c" and passes.
    const QString relative = QDir(folder).relativeFilePath(QDir::cleanPath(path));
    return !relative.startsWith(QLatin1String("..")) && !QDir::isAbsolutePath(relative);
}
