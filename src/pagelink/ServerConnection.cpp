/*
 * Passes reads and writes to a socket it owns and hands the socket's reports to the client, except
 * that a chunk arriving too slowly ends the read as a time-out.
 */
#include "pagelink/ServerConnection.h"

#include "pagelink/TCPSocketClient.h"
#include "platform/AsyncSocket.h"

// The handlers keep a reference to the client, so the client must outlive this connection.
ServerConnection::ServerConnection(TCPSocketClient& client) : socket_(new AsyncSocket()) {
    QObject::connect(socket_, &AsyncSocket::didReadData, socket_,
                     [this, &client](const QByteArray& data, long) {
                         // The report of the time-out may drop this connection: nothing of it is touched
                         // afterwards.
                         if (trickles(data.size()))
                             return socket_->timeOutReading();
                         client.socketDidReadData(data);
                     });
    QObject::connect(socket_, &AsyncSocket::didWriteData, socket_,
                     [&client](qint64 bytes, long) { client.socketDidWriteData(bytes); });
    QObject::connect(socket_, &AsyncSocket::didDisconnect, socket_,
                     [&client](const SocketError& error) { client.socketDidDisconnect(error); });
}

ServerConnection::~ServerConnection() {
    if (!socket_)
        return;
    socket_->disconnect();
    // The socket may be in the middle of emitting the signal that led here, so its deletion waits
    // for the event loop.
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
    // The first read's time-out sets the pace for the whole answer; later reads do not restart it.
    if (!pace_)
        pace_.emplace(timeoutSeconds);
    socket_->readData(timeoutSeconds, tag);
}

bool ServerConnection::trickles(qint64 bytes) {
    // The clock starts with the first chunk, so the server's time to begin answering does not
    // count against the pace.
    if (!firstByte_.isValid())
        firstByte_.start();
    return pace_ && pace_->tooSlow(firstByte_.elapsed(), bytes);
}

void ServerConnection::disconnect() {
    if (socket_)
        socket_->disconnect();
}
