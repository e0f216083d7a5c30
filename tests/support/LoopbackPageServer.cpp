/*
 * Sends the same answer, built once in the constructor, to each connection on loopback as soon as
 * a whole request frame has arrived, then closes it.
 */
#include "LoopbackPageServer.h"

#include "FrameBuilder.h"

#include <QTcpSocket>

namespace {

constexpr int headerSize = 13;

} // namespace

LoopbackPageServer::LoopbackPageServer(const QByteArray& page) : answer_(buildAnswer(page, 0)) {
    server_.listen(QHostAddress::LocalHost);
    QObject::connect(&server_, &QTcpServer::newConnection, [this] {
        while (QTcpSocket* socket = server_.nextPendingConnection()) {
            QObject::connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
            QObject::connect(socket, &QTcpSocket::readyRead, socket, [this, socket] { answer(socket); });
        }
    });
}

void LoopbackPageServer::answer(QTcpSocket* socket) {
    const QByteArray request = socket->peek(socket->bytesAvailable());
    if (request.size() < headerSize)
        return;
    // The length is big-endian: bytes 0x01 0x2C give 300, so the answer waits for 300 + 13 + 1 =
    // 314 bytes.
    const int length = (quint8(request[11]) << 8) | quint8(request[12]);
    if (request.size() < length + headerSize + 1)
        return;
    socket->readAll();
    socket->write(answer_);
    socket->disconnectFromHost();
}
