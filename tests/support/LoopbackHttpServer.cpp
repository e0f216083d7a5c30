/*
 * Accepts connections on a loopback port that the system picks and answers each request from the
 * handler's reply. Data stays in the socket until the header is complete; then the target is
 * recorded, the handler asked, and the connection closed unless the reply is silent.
 */
#include "LoopbackHttpServer.h"

#include <QTcpSocket>

LoopbackHttpServer::LoopbackHttpServer(Handler handler) : handler_(std::move(handler)) {
    server_.listen(QHostAddress::LocalHost);
    QObject::connect(&server_, &QTcpServer::newConnection, [this] {
        while (QTcpSocket* socket = server_.nextPendingConnection()) {
            QObject::connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
            QObject::connect(socket, &QTcpSocket::readyRead, socket, [this, socket] { read(socket); });
        }
    });
}

QString LoopbackHttpServer::base() const {
    return QStringLiteral("http://127.0.0.1:%1").arg(port());
}

void LoopbackHttpServer::read(QTcpSocket* socket) {
    // Peeking leaves a partial header in the buffer, so the next readyRead sees it again from its
    // start.
    const QByteArray request = socket->peek(socket->bytesAvailable());
    const qsizetype end = request.indexOf("\r\n\r\n");
    if (end < 0)
        return;
    socket->read(end + 4);
    const QList<QByteArray> lines = request.left(end).split('\n');
    // "GET /a?b=1 HTTP/1.1" gives "/a?b=1".
    const QString target = QString::fromLatin1(lines.first().split(' ').value(1));
    for (const QByteArray& line : lines)
        if (line.toLower().startsWith("user-agent:"))
            userAgents_.append(line.mid(11).trimmed());
    asked_.append(target);
    const Reply reply = handler_(target);
    if (reply.silent)
        return;
    socket->write("HTTP/1.1 " + QByteArray::number(reply.status) + " Answer\r\nContent-Type: " +
                  reply.contentType + "\r\nContent-Length: " + QByteArray::number(reply.body.size()) +
                  "\r\nCache-Control: max-age=86400\r\nConnection: close\r\n\r\n" + reply.body);
    // The socket closes only after the pending bytes are written.
    socket->disconnectFromHost();
}
