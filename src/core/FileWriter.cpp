#include "core/FileWriter.h"

#include "core/Logging.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSaveFile>

#include <sys/stat.h>

bool FileWriter::writePrivately(const QString& path, const QByteArray& data) {
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly)) {
        qCWarning(lcCore) << "cannot write" << path << file.errorString();
        return false;
    }
    // The new file takes the old one's mode otherwise.
    file.setPermissions(privateMode);
    if (file.write(data) != data.size() || !file.commit()) {
        qCWarning(lcCore) << "cannot write" << path << file.errorString();
        return false;
    }
    return true;
}

bool FileWriter::appendPrivately(const QString& path, const QByteArray& data) {
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Append)) {
        qCWarning(lcCore) << "cannot append to" << path << file.errorString();
        return false;
    }
    file.setPermissions(privateMode);
    if (file.write(data) != data.size()) {
        qCWarning(lcCore) << "cannot append to" << path << file.errorString();
        return false;
    }
    return true;
}

bool FileWriter::makePrivate(const QString& path) {
    return QFileInfo::exists(path) && QFile::setPermissions(path, privateMode);
}

void FileWriter::keepNewFilesPrivate() {
    ::umask(S_IRWXG | S_IRWXO);
}

// A temporary of the save is the file's name, a dot and six letters or digits.
int FileWriter::removeStaleTemporaries(const QString& path) {
    const QFileInfo target(path);
    const QRegularExpression temporary(
        QStringLiteral("^%1\\.[A-Za-z0-9]{6}$").arg(QRegularExpression::escape(target.fileName())));
    QDir folder = target.dir();
    int removed = 0;
    const QStringList candidates =
        folder.entryList({target.fileName() + QStringLiteral(".??????")}, QDir::Files | QDir::Hidden);
    for (const QString& name : candidates) {
        if (!temporary.match(name).hasMatch())
            continue;
        if (folder.remove(name)) {
            qCWarning(lcCore) << "removed" << name << "left by a write cut short";
            ++removed;
        }
    }
    return removed;
}
