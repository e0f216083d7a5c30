/*
 * Takes connections on the loopback address and gathers what each sends in a buffer of its own,
 * which the two handlers of its socket share. Arriving data sets off the reply, and the disconnect
 * sets off the log entry and the socket's deletion.
 */
#include "FakePrinter.h"

#include <QTcpSocket>

#include <memory>

FakePrinter::FakePrinter(QByteArray reply, bool silent, std::function<void(const QJsonObject&)> log,
                         QObject* parent)
    : QObject(parent), reply_(std::move(reply)), silent_(silent), log_(std::move(log)) {
    connect(&server_, &QTcpServer::newConnection, this, &FakePrinter::accept);
}

// Port 0 lets the system choose a free one, which port() then tells.
bool FakePrinter::listen(quint16 port) {
    return server_.listen(QHostAddress::LocalHost, port);
}

void FakePrinter::accept() {
    while (QTcpSocket* socket = server_.nextPendingConnection()) {
        auto received = std::make_shared<QByteArray>();
        connect(socket, &QTcpSocket::readyRead, this, [this, socket, received] {
            // Asked before the append, since only the first chunk finds the buffer empty; later
            // chunks get no second reply.
            const bool first = received->isEmpty();
            received->append(socket->readAll());
            if (first && !silent_)
                socket->write(reply_);
        });
        connect(socket, &QTcpSocket::disconnected, this, [this, socket, received] {
            received->append(socket->readAll());
            log_({{"printer", QString::fromLatin1(received->toHex(' ').toUpper())},
                  {"bytes", received->size()}});
            // Deleted later, as the socket is still sending the signal handled here.
            socket->deleteLater();
        });
    }
}
