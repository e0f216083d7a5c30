#pragma once

#include <QString>

// The lock file of a Documents folder, held by an advisory lock on the open file. The system lets
// go of it when its process ends, however it ends: a lock left by a killed terminal is free at
// once, and taking it over needs no new space on the disk.
class TerminalLock {
public:
    enum class Outcome { taken, heldByAnother, failed };

    explicit TerminalLock(QString path);
    ~TerminalLock();
    TerminalLock(const TerminalLock&) = delete;
    TerminalLock& operator=(const TerminalLock&) = delete;

    Outcome tryLock();
    // Why the lock could not be taken, with the system's reason.
    QString errorString() const { return error_; }
    // The process the file names as its holder; 0 when it names none.
    qint64 holder() const;

private:
    void writeHolder();

    QString path_;
    int fd_ = -1;
    QString error_;
};
