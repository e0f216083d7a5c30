#include "core/FileWriter.h"

#include "core/Logging.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QTemporaryFile>

#include <cerrno>
#include <cstring>

#include <sys/stat.h>
#include <unistd.h>

namespace {

// A whole-file write's temporary is the file's name, this and six letters or digits: a form no one
// else gives a name, so that a start clears what a kill left and nothing else.
const QString temporaryMark = QStringLiteral(".tarvo-");

} // namespace

bool FileWriter::writePrivately(const QString& path, const QByteArray& data, const QString& formerAs) {
    // Owner-only from its start; it takes the file's place only once complete.
    QTemporaryFile file(path + temporaryMark + QStringLiteral("XXXXXX"));
    errno = 0;
    if (!file.open() || file.write(data) != data.size() || !file.flush() || ::fsync(file.handle()) != 0) {
        // A write cut short leaves the file without an error of its own: errno holds the reason.
        const QString reason = errno != 0 ? QString::fromLocal8Bit(std::strerror(errno)) : file.errorString();
        qCWarning(lcCore) << "cannot write" << path << reason;
        return false;
    }
    const QByteArray target = QFile::encodeName(path);
    const QByteArray former = QFile::encodeName(formerAs);
    if (!formerAs.isEmpty() && ::rename(target.constData(), former.constData()) != 0) {
        qCWarning(lcCore) << "cannot move" << path << "to" << formerAs << std::strerror(errno);
        return false;
    }
    if (::rename(QFile::encodeName(file.fileName()).constData(), target.constData()) != 0) {
        qCWarning(lcCore) << "cannot write" << path << std::strerror(errno);
        if (!formerAs.isEmpty() && ::rename(former.constData(), target.constData()) != 0)
            qCWarning(lcCore) << "cannot move" << formerAs << "back to" << path << std::strerror(errno);
        return false;
    }
    file.setAutoRemove(false);
    return true;
}

bool FileWriter::appendPrivately(const QString& path, const QByteArray& data) {
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Append | QIODevice::Unbuffered)) {
        qCWarning(lcCore) << "cannot append to" << path << file.errorString();
        return false;
    }
    file.setPermissions(privateMode);
    const qint64 sizeBefore = file.size();
    errno = 0;
    if (file.write(data) == data.size())
        return true;
    // A write that ran out of room leaves a part behind: the next append would be glued onto it.
    const QString reason = errno != 0 ? QString::fromLocal8Bit(std::strerror(errno)) : file.errorString();
    if (!file.resize(sizeBefore))
        qCWarning(lcCore) << "cannot take back a part appended to" << path << file.errorString();
    qCWarning(lcCore) << "cannot append to" << path << reason;
    return false;
}

bool FileWriter::makePrivate(const QString& path) {
    return QFileInfo::exists(path) && QFile::setPermissions(path, privateMode);
}

void FileWriter::keepNewFilesPrivate() {
    ::umask(S_IRWXG | S_IRWXO);
}

int FileWriter::removeStaleTemporaries(const QString& path) {
    const QFileInfo target(path);
    const QString prefix = target.fileName() + temporaryMark;
    const QRegularExpression temporary(
        QStringLiteral("^%1[A-Za-z0-9]{6}$").arg(QRegularExpression::escape(prefix)));
    QDir folder = target.dir();
    int removed = 0;
    const QStringList candidates =
        folder.entryList({prefix + QStringLiteral("??????")}, QDir::Files | QDir::Hidden);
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
