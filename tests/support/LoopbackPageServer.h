#pragma once

#include <QByteArray>
#include <QTcpServer>

// Answers every one-frame request on loopback with one page, in clear, and closes the connection.
class LoopbackPageServer {
public:
    explicit LoopbackPageServer(const QByteArray& page);
    quint16 port() const { return server_.serverPort(); }

private:
    void answer(QTcpSocket* socket);

    QByteArray answer_;
    QTcpServer server_;
};
