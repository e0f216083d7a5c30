#include "core/FileWriter.h"

#include "core/Logging.h"

#include <QFile>
#include <QSaveFile>

namespace {

bool save(const QString& path, const QByteArray& data, bool privately) {
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly)) {
        qCWarning(lcCore) << "cannot write" << path << file.errorString();
        return false;
    }
    if (privately)
        file.setPermissions(FileWriter::privateMode);
    if (file.write(data) != data.size() || !file.commit()) {
        qCWarning(lcCore) << "cannot write" << path << file.errorString();
        return false;
    }
    return true;
}

} // namespace

bool FileWriter::writeAtomically(const QString& path, const QByteArray& data) {
    return save(path, data, false);
}

bool FileWriter::writePrivately(const QString& path, const QByteArray& data) {
    return save(path, data, true);
}

bool FileWriter::appendPrivately(const QString& path, const QByteArray& data) {
    QFile file(path);
    const bool isNew = !file.exists();
    if (!file.open(QIODevice::WriteOnly | QIODevice::Append)) {
        qCWarning(lcCore) << "cannot append to" << path << file.errorString();
        return false;
    }
    if (isNew)
        file.setPermissions(privateMode);
    if (file.write(data) != data.size()) {
        qCWarning(lcCore) << "cannot append to" << path << file.errorString();
        return false;
    }
    return true;
}
