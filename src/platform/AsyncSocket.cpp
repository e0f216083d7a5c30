/*
 * Runs one TCP connection on top of QTcpSocket, with writes and reads waiting in two first-in,
 * first-out queues. Each queue has one timer, which covers only the request at its front and is
 * restarted for the next when that one completes. Socket signals drive the queues: acknowledged
 * byte counts complete writes, and arriving data completes reads. Every failure goes through
 * fail(), which closes the socket and reports once. After that, or after disconnect(), finished_
 * stays set and further requests are ignored.
 */
#include "platform/AsyncSocket.h"

#include "core/Logging.h"

#include <cerrno>

namespace {
const QString posixDomain = QStringLiteral("NSPOSIXErrorDomain");
const QString timeoutDomain = QStringLiteral("AsyncSocketErrorDomain");
} // namespace

AsyncSocket::AsyncSocket(QObject* parent) : QObject(parent), socket_(this) {
    writeTimer_.setSingleShot(true);
    readTimer_.setSingleShot(true);
    QObject::connect(&socket_, &QTcpSocket::connected, this, &AsyncSocket::connected);
    QObject::connect(&socket_, &QTcpSocket::bytesWritten, this, &AsyncSocket::bytesWritten);
    QObject::connect(&socket_, &QTcpSocket::readyRead, this, &AsyncSocket::serveRead);
    QObject::connect(&socket_, &QTcpSocket::errorOccurred, this, &AsyncSocket::socketError);
    QObject::connect(&writeTimer_, &QTimer::timeout, this, [this] {
        fail({timeoutDomain, SocketError::writeTimeout, QStringLiteral("write time-out")});
    });
    QObject::connect(&readTimer_, &QTimer::timeout, this, &AsyncSocket::timeOutReading);
}

bool AsyncSocket::connectToHost(const QString& host, int port) {
    // Refused before the socket is touched, so no signal follows a false answer. The port check
    // also keeps the cast to quint16 from wrapping.
    if (host.isEmpty() || port <= 0 || port > 65535 || socket_.state() != QAbstractSocket::UnconnectedState)
        return false;
    socket_.setSocketOption(QAbstractSocket::LowDelayOption, 1);
    socket_.connectToHost(host, quint16(port));
    return true;
}

void AsyncSocket::writeData(const QByteArray& bytes, int timeoutSeconds, long tag) {
    if (finished_)
        return;
    // The bytes are kept with the request because connected() sends them if the link is not up
    // yet. Only a write that finds the queue empty starts the timer; a later one gets its time
    // when it reaches the front.
    writes_.append({bytes.size(), timeoutSeconds, tag, bytes});
    if (writes_.size() == 1)
        startTimer(writeTimer_, timeoutSeconds);
    if (socket_.state() == QAbstractSocket::ConnectedState)
        socket_.write(bytes);
}

void AsyncSocket::connected() {
    // The writes asked for while connecting go out now, in order, before the event loop turns to
    // anything else such as a repaint.
    for (const Pending& write : writes_)
        socket_.write(write.bytes);
    socket_.flush();
}

void AsyncSocket::bytesWritten(qint64 count) {
    // The socket's counts need not match single writes. With writes of 10 and 5 bytes queued, a
    // count of 12 completes the first and leaves 2; a further 3 completes the second.
    unacknowledged_ += count;
    while (!writes_.isEmpty() && unacknowledged_ >= writes_.front().size) {
        const Pending done = writes_.takeFirst();
        unacknowledged_ -= done.size;
        if (writes_.isEmpty())
            writeTimer_.stop();
        else
            startTimer(writeTimer_, writes_.front().timeoutSeconds);
        // The request is already off the queue and the timer set, so a receiver may write again
        // from here. It may also disconnect, hence the check before the next write is reported.
        emit didWriteData(done.size, done.tag);
        if (finished_)
            return;
    }
}

void AsyncSocket::readData(int timeoutSeconds, long tag) {
    if (finished_)
        return;
    reads_.append({0, timeoutSeconds, tag, {}});
    if (reads_.size() == 1)
        startTimer(readTimer_, timeoutSeconds);
    // Data already here is handed over from the event loop, never inside the caller's own call.
    QMetaObject::invokeMethod(this, &AsyncSocket::serveRead, Qt::QueuedConnection);
}

void AsyncSocket::serveRead() {
    if (finished_ || reads_.isEmpty())
        return;
    // One read takes all that has arrived: with two reads waiting and 300 bytes here, the first
    // gets all 300 and the second waits for more. With no read waiting, the data stays in the
    // socket's buffer.
    if (socket_.bytesAvailable() > 0) {
        const Pending read = reads_.takeFirst();
        if (reads_.isEmpty())
            readTimer_.stop();
        else
            startTimer(readTimer_, reads_.front().timeoutSeconds);
        emit didReadData(socket_.readAll(), read.tag);
    } else if (peerClosed_) {
        // Reached only when a read is waiting and the buffer is empty. If the peer closes while
        // nobody reads, the failure is reported at the next readData().
        fail({posixDomain, ECONNRESET, QStringLiteral("connection closed by the server")});
    }
}

void AsyncSocket::socketError(QAbstractSocket::SocketError error) {
    if (error == QAbstractSocket::RemoteHostClosedError) {
        // What the peer sent before closing is still read; a read with nothing left fails.
        peerClosed_ = true;
        serveRead();
        return;
    }
    fail(networkError(error, socket_.errorString()));
}

void AsyncSocket::startTimer(QTimer& timer, int timeoutSeconds) {
    // Zero or less means no limit; the timer is then stopped so that the previous request's time
    // does not run on against this one.
    if (timeoutSeconds > 0)
        timer.start(timeoutSeconds * 1000);
    else
        timer.stop();
}

void AsyncSocket::disconnect() {
    // Set before the abort, so that signals the abort raises find the connection finished and
    // report nothing.
    finished_ = true;
    writeTimer_.stop();
    readTimer_.stop();
    socket_.abort();
}

void AsyncSocket::timeOutReading() {
    fail({timeoutDomain, SocketError::readTimeout, QStringLiteral("read time-out")});
}

void AsyncSocket::fail(const SocketError& error) {
    if (finished_)
        return;
    qCInfo(lcPlatform) << "connection failed:" << error.domain << error.code << error.text;
    // Closing comes before the signal, so receivers see a connection that is already down, and a
    // second error cannot be reported.
    disconnect();
    emit didDisconnect(error);
}

SocketError AsyncSocket::networkError(QAbstractSocket::SocketError error, const QString& text) {
    // Errors without a case of their own below are reported as a general input/output error; the
    // text still carries the socket's own description.
    int code = EIO;
    switch (error) {
    case QAbstractSocket::ConnectionRefusedError:
        code = ECONNREFUSED;
        break;
    case QAbstractSocket::HostNotFoundError:
        code = EHOSTUNREACH;
        break;
    case QAbstractSocket::SocketTimeoutError:
        code = ETIMEDOUT;
        break;
    case QAbstractSocket::NetworkError:
        code = ENETUNREACH;
        break;
    default:
        break;
    }
    return {posixDomain, code, text};
}
