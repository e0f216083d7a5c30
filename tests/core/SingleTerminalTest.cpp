#include "core/SingleTerminal.h"
#include "core/TerminalLock.h"

#include "EventWait.h"
#include "FileSizeLimit.h"
#include "LogCapture.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLocalSocket>
#include <QMutex>
#include <QProcess>
#include <QSysInfo>
#include <QTemporaryDir>
#include <QThread>

#include <gtest/gtest.h>

#include <sys/socket.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

using Link = std::optional<QString>;

class SingleTerminalTest : public ::testing::Test {
protected:
    QString folder(const char* name) const { return root.filePath(QString::fromLatin1(name)); }

    QTemporaryDir root;
};

// The terminal that holds the folder runs on a thread of its own, as another process would, so that
// a later start in this thread can wait for its answer.
class RunningTerminal {
public:
    explicit RunningTerminal(const QString& documents) {
        context_.moveToThread(&thread_);
        thread_.start();
        QMetaObject::invokeMethod(
            &context_,
            [this, documents] {
                terminal_ = std::make_unique<SingleTerminal>(documents);
                QObject::connect(terminal_.get(), &SingleTerminal::opened, terminal_.get(),
                                 [this](const Link& url) {
                                     QMutexLocker lock(&mutex_);
                                     opened_.append(url);
                                 });
                claim_ = terminal_->claim(std::nullopt);
            },
            Qt::BlockingQueuedConnection);
    }
    ~RunningTerminal() {
        QMetaObject::invokeMethod(
            &context_, [this] { terminal_.reset(); }, Qt::BlockingQueuedConnection);
        thread_.quit();
        thread_.wait();
    }
    SingleTerminal::Claim claim() const { return claim_; }
    QList<Link> opened() {
        QMutexLocker lock(&mutex_);
        return opened_;
    }

private:
    QThread thread_;
    // Lives on the thread, so that the terminal is made, used and dropped there.
    QObject context_;
    std::unique_ptr<SingleTerminal> terminal_;
    SingleTerminal::Claim claim_ = SingleTerminal::Claim::failed;
    QMutex mutex_;
    QList<Link> opened_;
};

TEST_F(SingleTerminalTest, ALaterStartHandsItsLinkToTheRunningTerminal) {
    RunningTerminal running(folder("Documents"));
    ASSERT_EQ(running.claim(), SingleTerminal::Claim::running);

    SingleTerminal later(folder("Documents"));
    EXPECT_EQ(later.claim(QStringLiteral("tarvo://IP=10.0.0.5&PORT=9000")), SingleTerminal::Claim::handedOver)
        << later.errorString().toStdString();
    SingleTerminal bare(folder("Documents") + QStringLiteral("/./"));
    EXPECT_EQ(bare.claim(std::nullopt), SingleTerminal::Claim::handedOver)
        << bare.errorString().toStdString();

    // Each later start says which process took its link, or that it had none.
    const QString runs = QStringLiteral("a terminal already runs on %1 (process %2); ")
                             .arg(folder("Documents"))
                             .arg(QCoreApplication::applicationPid());
    EXPECT_EQ(later.handOverReport(), runs + QStringLiteral("the link was handed over to it"));
    EXPECT_EQ(bare.handOverReport(),
              runs + QStringLiteral("no link was handed over, it was asked to show its window"));

    ASSERT_TRUE(waitUntil([&] { return running.opened().size() == 2; }));
    EXPECT_EQ(running.opened()[0], Link(QStringLiteral("tarvo://IP=10.0.0.5&PORT=9000")));
    // With no link the running terminal is only asked for its window.
    EXPECT_EQ(running.opened()[1], std::nullopt);
}

// A terminal that started on a full disk holds a lock that names no process; a later start still
// says which process took its link.
TEST_F(SingleTerminalTest, ALaterStartNamesATerminalThatStartedOnAFullDisk) {
    std::unique_ptr<RunningTerminal> running;
    {
        const FileSizeLimit fullDisk(0);
        running = std::make_unique<RunningTerminal>(folder("Documents"));
    }
    ASSERT_EQ(running->claim(), SingleTerminal::Claim::running);
    ASSERT_EQ(QFileInfo(folder("Documents/.Tarvo.lock")).size(), 0);

    SingleTerminal later(folder("Documents"));
    ASSERT_EQ(later.claim(QStringLiteral("tarvo://PORT=9000")), SingleTerminal::Claim::handedOver)
        << later.errorString().toStdString();
    EXPECT_EQ(later.handOverReport(),
              QStringLiteral("a terminal already runs on %1 (process %2); the link was handed over to it")
                  .arg(folder("Documents"))
                  .arg(QCoreApplication::applicationPid()));
}

TEST_F(SingleTerminalTest, TwoFoldersRunSideBySide) {
    SingleTerminal first(folder("one/Documents"));
    SingleTerminal second(folder("two/Documents"));
    EXPECT_EQ(first.claim(std::nullopt), SingleTerminal::Claim::running) << first.errorString().toStdString();
    EXPECT_EQ(second.claim(std::nullopt), SingleTerminal::Claim::running)
        << second.errorString().toStdString();
    EXPECT_NE(SingleTerminal::serverName(folder("one/Documents")),
              SingleTerminal::serverName(folder("two/Documents")));
    EXPECT_EQ(SingleTerminal::serverName(folder("one/Documents")),
              SingleTerminal::serverName(folder("one/../one/Documents/")));
}

// A killed terminal leaves its socket file; the one that holds the lock next takes the name over.
// (Its lock file, naming a process that is gone, is the program test's case.)
TEST_F(SingleTerminalTest, ASocketFileLeftBehindDoesNotBlockTheNextStart) {
    const QString documents = folder("Documents");
    // The socket file stays behind without a listener.
    const QByteArray socketPath =
        QFile::encodeName(QDir::temp().filePath(SingleTerminal::serverName(documents)));
    const int left = ::socket(AF_UNIX, SOCK_STREAM, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    std::strncpy(address.sun_path, socketPath.constData(), sizeof address.sun_path - 1);
    ASSERT_EQ(::bind(left, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
    ::close(left);

    SingleTerminal next(documents);
    EXPECT_EQ(next.claim(std::nullopt), SingleTerminal::Claim::running) << next.errorString().toStdString();
    QLocalSocket client;
    client.connectToServer(SingleTerminal::serverName(documents));
    EXPECT_TRUE(client.waitForConnected(10000));
}

// A terminal killed on a full disk leaves its lock, naming a process that is gone; the next start
// takes it over without a byte of new space.
TEST_F(SingleTerminalTest, ALockLeftByAKilledTerminalIsTakenOverOnAFullDisk) {
    const QString documents = folder("Documents");
    ASSERT_TRUE(QDir().mkpath(documents));
    const pid_t gone = ::fork();
    if (gone == 0)
        ::_exit(0);
    ASSERT_GT(gone, 0);
    ::waitpid(gone, nullptr, 0);
    QFile left(documents + QStringLiteral("/.Tarvo.lock"));
    ASSERT_TRUE(left.open(QIODevice::WriteOnly));
    left.write(QByteArray::number(gone) + "\nTarvo\n" + QSysInfo::machineHostName().toUtf8() + '\n');
    left.close();

    SingleTerminal next(documents);
    {
        const FileSizeLimit fullDisk(0);
        EXPECT_EQ(next.claim(std::nullopt), SingleTerminal::Claim::running)
            << next.errorString().toStdString();
    }
    TerminalLock another(left.fileName());
    EXPECT_EQ(another.tryLock(), TerminalLock::Outcome::heldByAnother);
}

// A start on a disk with no room, or with room for part of the lock's text, holds the lock all the
// same; the lock then names no process (never part of one), the log says why, and once it ends the
// next start takes the lock and names itself.
TEST_F(SingleTerminalTest, ALockTheDiskCannotHoldNamesNoProcessAndIsTakenOverLater) {
    const QByteArray pid = QByteArray::number(QCoreApplication::applicationPid());
    for (const rlim_t room : {rlim_t(0), rlim_t(pid.size() - 1), rlim_t(pid.size() + 3)}) {
        SCOPED_TRACE(room);
        QTemporaryDir documents;
        const QString path = documents.filePath(QStringLiteral(".Tarvo.lock"));
        {
            const LogCapture log("tarvo.core");
            TerminalLock full(path);
            {
                const FileSizeLimit fullDisk(room);
                ASSERT_EQ(full.tryLock(), TerminalLock::Outcome::taken) << full.errorString().toStdString();
            }
            EXPECT_EQ(full.holder(), 0);
            EXPECT_EQ(QFileInfo(path).size(), 0);
            EXPECT_GT(log.warnings(QStringLiteral("this terminal holds the lock %1 but could not write "
                                                  "its process id in it")
                                       .arg(path)),
                      0)
                << log.lines().join('\n').toStdString();
            TerminalLock meanwhile(path);
            EXPECT_EQ(meanwhile.tryLock(), TerminalLock::Outcome::heldByAnother);
        }
        TerminalLock next(path);
        EXPECT_EQ(next.tryLock(), TerminalLock::Outcome::taken) << next.errorString().toStdString();
        EXPECT_EQ(next.holder(), QCoreApplication::applicationPid());
    }
}

// The running terminal takes one line of a bounded length; more is dropped, not buffered.
TEST_F(SingleTerminalTest, AnOverlongLinkIsRefused) {
    SingleTerminal running(folder("Documents"));
    ASSERT_EQ(running.claim(std::nullopt), SingleTerminal::Claim::running);
    QList<Link> opened;
    QObject::connect(&running, &SingleTerminal::opened, [&](const Link& url) { opened.append(url); });
    QLocalSocket client;
    client.connectToServer(SingleTerminal::serverName(folder("Documents")));
    ASSERT_TRUE(client.waitForConnected(10000));
    client.write(QByteArray(SingleTerminal::maxLinkBytes + 10, 'x'));
    client.flush();
    EXPECT_TRUE(waitUntil([&] { return client.state() == QLocalSocket::UnconnectedState; }));
    EXPECT_TRUE(opened.isEmpty());

    SingleTerminal later(folder("Documents"));
    EXPECT_EQ(later.claim(QStringLiteral("tarvo://IP=") + QString(SingleTerminal::maxLinkBytes, 'a')),
              SingleTerminal::Claim::failed);
    EXPECT_TRUE(later.errorString().contains("longer")) << later.errorString().toStdString();
}

} // namespace
