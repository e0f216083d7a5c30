#include "core/TerminalLock.h"

#include "core/Logging.h"

#include <QCoreApplication>
#include <QFile>
#include <QSysInfo>

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <utility>

TerminalLock::TerminalLock(QString path) : path_(std::move(path)) {}

TerminalLock::~TerminalLock() {
    if (fd_ >= 0)
        ::close(fd_);
}

TerminalLock::Outcome TerminalLock::tryLock() {
    const int fd = ::open(QFile::encodeName(path_).constData(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
    if (fd < 0) {
        error_ =
            QStringLiteral("cannot open %1: %2").arg(path_, QString::fromLocal8Bit(std::strerror(errno)));
        return Outcome::failed;
    }
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        const int reason = errno;
        ::close(fd);
        if (reason == EWOULDBLOCK)
            return Outcome::heldByAnother;
        error_ =
            QStringLiteral("cannot lock %1: %2").arg(path_, QString::fromLocal8Bit(std::strerror(reason)));
        return Outcome::failed;
    }
    fd_ = fd;
    writeHolder();
    return Outcome::taken;
}

// The process id, program and host, one a line, as other lock files have them. The lock holds
// also when they cannot be written, say on a full disk; the file then names no process rather than
// part of one, and the next start takes it over all the same once this process ends.
void TerminalLock::writeHolder() {
    const QByteArray info = QByteArray::number(QCoreApplication::applicationPid()) + '\n' +
                            QCoreApplication::applicationName().toUtf8() + '\n' +
                            QSysInfo::machineHostName().toUtf8() + '\n';
    errno = 0;
    if (::ftruncate(fd_, 0) == 0 && ::pwrite(fd_, info.constData(), size_t(info.size()), 0) == info.size())
        return;
    const QString reason = errno != 0 ? QString::fromLocal8Bit(std::strerror(errno))
                                      : QStringLiteral("the disk took only part of it");
    if (::ftruncate(fd_, 0) != 0)
        qCWarning(lcCore) << "cannot empty the lock" << path_ << ":" << std::strerror(errno);
    qCWarning(lcCore).noquote() << "this terminal holds the lock" << path_
                                << "but could not write its process id in it:" << reason;
}

qint64 TerminalLock::holder() const {
    QFile file(path_);
    if (!file.open(QIODevice::ReadOnly))
        return 0;
    return file.readLine(32).trimmed().toLongLong();
}
