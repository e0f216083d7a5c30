/*
 * Decides by a file lock whether this process runs the terminal of a folder or passes its link to
 * the one that does. claim() tries the lock first: the winner opens a local server, while a loser
 * connects to that server, sends one line and waits for a short acknowledgement. Both sides derive
 * the socket name from the folder, so they need no other exchange to meet. Incoming lines are read
 * from the event loop and leave as the opened signal, so the winner must run its event loop to
 * answer later starts.
 */
#include "core/SingleTerminal.h"

#include "core/Logging.h"

#include <QCryptographicHash>
#include <QDeadlineTimer>
#include <QDir>
#include <QFileInfo>
#include <QLocalServer>
#include <QLocalSocket>
#include <QThread>

#include <sys/socket.h>

namespace {

// A terminal that is starting holds the lock a moment before it listens.
constexpr int handOverMilliseconds = 5000;
constexpr int retryMilliseconds = 100;
const QByteArray taken = "ok\n";

QString canonicalFolder(const QString& path) {
    const QFileInfo folder(path);
    // canonicalFilePath() is empty for a path that does not exist, so the cleaned absolute path
    // stands in. claim() creates the folder before the name is computed, so links in the path are
    // resolved and both processes arrive at the same name.
    const QString canonical = folder.canonicalFilePath();
    return canonical.isEmpty() ? QDir::cleanPath(folder.absoluteFilePath()) : canonical;
}

qint64 peerProcess(const QLocalSocket& socket) {
    ucred peer{};
    socklen_t size = sizeof peer;
    // On failure the answer is 0, and claim() then takes the process id from the lock file
    // instead.
    if (::getsockopt(int(socket.socketDescriptor()), SOL_SOCKET, SO_PEERCRED, &peer, &size) != 0)
        return 0;
    return peer.pid;
}

} // namespace

SingleTerminal::SingleTerminal(const QString& documentsPath, QObject* parent)
    : QObject(parent), documentsPath_(documentsPath),
      lock_(QDir(documentsPath).filePath(QStringLiteral(".Tarvo.lock"))) {}

SingleTerminal::~SingleTerminal() = default;

QString SingleTerminal::serverName(const QString& documentsPath) {
    const QByteArray digest =
        QCryptographicHash::hash(canonicalFolder(documentsPath).toUtf8(), QCryptographicHash::Sha256);
    // The 24 digits are the first 12 bytes of the digest. The name has the same short length
    // however deep the folder lies, which matters because the system limits the length of a socket
    // path.
    return QStringLiteral("tarvo-") + QString::fromLatin1(digest.toHex().left(24));
}

SingleTerminal::Claim SingleTerminal::claim(const std::optional<QString>& url) {
    if (!QDir().mkpath(documentsPath_)) {
        error_ = QStringLiteral("cannot create the Documents folder %1").arg(documentsPath_);
        return Claim::failed;
    }
    switch (lock_.tryLock()) {
    case TerminalLock::Outcome::taken:
        return listen() ? Claim::running : Claim::failed;
    case TerminalLock::Outcome::failed:
        error_ = QStringLiteral("cannot lock the Documents folder %1: %2")
                     .arg(documentsPath_, lock_.errorString());
        return Claim::failed;
    case TerminalLock::Outcome::heldByAnother:
        break;
    }
    // The line end is sent even without a link, so that start sends one byte and the size > 1 test
    // below tells the two cases apart. The line end counts towards the limit, which leaves 4095
    // bytes of UTF-8 for the link.
    const QByteArray line = url.value_or(QString()).toUtf8() + '\n';
    if (line.size() > maxLinkBytes) {
        error_ = QStringLiteral("the link is longer than %1 bytes").arg(maxLinkBytes);
        return Claim::failed;
    }
    if (!handOver(line))
        return Claim::failed;
    if (holder_ == 0)
        holder_ = lock_.holder();
    linkHandedOver_ = line.size() > 1;
    return Claim::handedOver;
}

QString SingleTerminal::handOverReport() const {
    const QString holder = holder_ > 0 ? QString::number(holder_) : QStringLiteral("unknown");
    const QString handed = linkHandedOver_
                               ? QStringLiteral("the link was handed over to it")
                               : QStringLiteral("no link was handed over, it was asked to show its window");
    return QStringLiteral("a terminal already runs on %1 (process %2); %3")
        .arg(canonicalFolder(documentsPath_), holder, handed);
}

bool SingleTerminal::listen() {
    server_ = new QLocalServer(this);
    // This has to come before listen(), which creates the socket with these access rights.
    server_->setSocketOptions(QLocalServer::UserAccessOption);
    const QString name = serverName(documentsPath_);
    // Holding the lock, this process owns the name; a socket file left by a killed terminal goes.
    QLocalServer::removeServer(name);
    if (!server_->listen(name)) {
        error_ = QStringLiteral("cannot listen on %1: %2").arg(name, server_->errorString());
        return false;
    }
    connect(server_, &QLocalServer::newConnection, this, [this] {
        // Several connections may be waiting when the signal arrives, so the queue is emptied.
        // deleteLater leaves a socket alive until control is back in the event loop, as
        // readHandOver() may still be using it when it disconnects.
        while (QLocalSocket* socket = server_->nextPendingConnection()) {
            connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
            connect(socket, &QLocalSocket::readyRead, this, [this, socket] { readHandOver(socket); });
        }
    });
    qCInfo(lcCore) << "this terminal runs on" << documentsPath_;
    return true;
}

void SingleTerminal::readHandOver(QLocalSocket* socket) {
    // A line may arrive in pieces; an incomplete one stays in the socket's buffer until the next
    // readyRead. The size test bounds that buffer for a sender that never ends its line.
    if (!socket->canReadLine()) {
        if (socket->bytesAvailable() > maxLinkBytes) {
            qCWarning(lcCore) << "a later start sent an overlong link; dropped";
            socket->abort();
        }
        return;
    }
    const QString line = QString::fromUtf8(socket->readLine(maxLinkBytes + 1)).trimmed();
    socket->write(taken);
    // Bytes still waiting to be written go out before the connection closes, so the
    // acknowledgement is not lost.
    socket->disconnectFromServer();
    qCInfo(lcCore) << "a later start on this Documents folder handed over"
                   << (line.isEmpty() ? "no link" : "a link");
    emit opened(line.isEmpty() ? std::nullopt : std::optional<QString>(line));
}

bool SingleTerminal::handOver(const QByteArray& line) {
    const QString name = serverName(documentsPath_);
    // One deadline of 5 s covers both connecting and waiting for the answer. Failed connections
    // are tried again after a pause, at least one attempt being made; once connected there is no
    // second try, so the line is not sent twice.
    const QDeadlineTimer deadline(handOverMilliseconds);
    do {
        QLocalSocket socket;
        socket.connectToServer(name);
        if (socket.waitForConnected(retryMilliseconds)) {
            // The system names the process at the other end, also when a full disk kept its lock empty.
            holder_ = peerProcess(socket);
            socket.write(line);
            // waitForReadyRead() also writes out the buffered line while it waits. The loop ends
            // when three bytes are there, on a disconnect or at the deadline, and what has arrived
            // by then is what gets compared.
            while (socket.bytesAvailable() < taken.size() &&
                   socket.waitForReadyRead(int(deadline.remainingTime())))
                ;
            if (socket.readAll().startsWith(taken))
                return true;
            error_ = QStringLiteral("the terminal running on %1 did not answer").arg(documentsPath_);
            return false;
        }
        QThread::msleep(retryMilliseconds);
    } while (!deadline.hasExpired());
    error_ = QStringLiteral("another terminal holds %1 but cannot be reached").arg(documentsPath_);
    return false;
}
