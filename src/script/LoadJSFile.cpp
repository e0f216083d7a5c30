/*
 * Reads a script file whole as UTF-8 text, and checks script names by their last path component
 * without looking at the disk.
 */
#include "script/LoadJSFile.h"

#include "core/Logging.h"

#include <QFile>

LoadJSFile* LoadJSFile::getInstance() {
    return ProcessInstance<LoadJSFile>::get();
}

std::optional<QString> LoadJSFile::loadJSFileWithFileName(const QString& path) const {
    QFile file(path.isEmpty() ? QStringLiteral(":/input.js") : path);
    if (!file.open(QIODevice::ReadOnly)) {
        qCWarning(lcScript) << "cannot read the script" << file.fileName() << file.errorString();
        return std::nullopt;
    }
    QString text = QString::fromUtf8(file.readAll());
    text.remove(QChar(u'\0'));
    return text;
}

std::optional<QString> LoadJSFile::scriptFileName(const QString& name) {
    // "pages/a.js" gives "a.js"; a name ending in "/" gives an empty component, which is refused
    // below.
    const QString last = name.section(QLatin1Char('/'), -1);
    if (name.contains(QChar(u'\0')) || last.isEmpty() || last == QLatin1String(".") ||
        last == QLatin1String(".."))
        return std::nullopt;
    return last;
}
