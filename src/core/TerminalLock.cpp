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
// also when they cannot be written, say on a full disk.
void TerminalLock::writeHolder() {
    const QByteArray info = QByteArray::number(QCoreApplication::applicationPid()) + '\n' +
                            QCoreApplication::applicationName().toUtf8() + '\n' +
                            QSysInfo::machineHostName().toUtf8() + '\n';
    if (::ftruncate(fd_, 0) != 0 || ::pwrite(fd_, info.constData(), size_t(info.size()), 0) != info.size())
        qCWarning(lcCore) << "the lock" << path_
                          << "is held but does not name its process:" << std::strerror(errno);
}

qint64 TerminalLock::holder() const {
    QFile file(path_);
    if (!file.open(QIODevice::ReadOnly))
        return 0;
    return file.readLine(32).trimmed().toLongLong();
}
