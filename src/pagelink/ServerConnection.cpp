#include "pagelink/ServerConnection.h"

#include "pagelink/TCPSocketClient.h"
#include "platform/AsyncSocket.h"

#include <QTimer>

ServerConnection::ServerConnection(TCPSocketClient& client) : socket_(new AsyncSocket()) {
    QObject::connect(socket_, &AsyncSocket::didReadData, socket_,
                     [&client](const QByteArray& data, long) { client.socketDidReadData(data); });
    QObject::connect(socket_, &AsyncSocket::didWriteData, socket_,
                     [&client](qint64 bytes, long) { client.socketDidWriteData(bytes); });
    QObject::connect(socket_, &AsyncSocket::didDisconnect, socket_,
                     [&client](const SocketError& error) { client.socketDidDisconnect(error); });
}

ServerConnection::~ServerConnection() {
    if (!socket_)
        return;
    socket_->disconnect();
    socket_->deleteLater();
}

bool ServerConnection::connectToHost(const QString& host, int port) {
    return socket_ && socket_->connectToHost(host, port);
}

void ServerConnection::writeData(const QByteArray& bytes, int timeoutSeconds, long tag) {
    if (socket_)
        socket_->writeData(bytes, timeoutSeconds, tag);
}

void ServerConnection::readData(int timeoutSeconds, long tag) {
    if (!socket_)
        return;
    startAnswerDeadline(timeoutSeconds);
    socket_->readData(timeoutSeconds, tag);
}

void ServerConnection::startAnswerDeadline(int timeoutSeconds) {
    if (answerDeadlineStarted_ || timeoutSeconds <= 0)
        return;
    answerDeadlineStarted_ = true;
    // The socket owns the timer, so it goes with the socket, also when dropped from its reports.
    auto* deadline = new QTimer(socket_);
    deadline->setSingleShot(true);
    QObject::connect(deadline, &QTimer::timeout, socket_, &AsyncSocket::timeOutReading);
    deadline->start(timeoutSeconds * 1000);
}

void ServerConnection::disconnect() {
    if (socket_)
        socket_->disconnect();
}
