#pragma once

#include <QByteArray>
#include <QList>
#include <QObject>
#include <QString>
#include <QTcpSocket>
#include <QTimer>

// Why a connection ended: a time-out of ours, or the network's own error as a POSIX code.
struct SocketError {
    static constexpr int readTimeout = 2;
    static constexpr int writeTimeout = 3;

    QString domain;
    int code = 0;
    QString text;
};

// An asynchronous TCP client socket: connect, write and read with a time-out and a tag, disconnect.
// Results arrive as signals on the thread that made the socket: one chunk per read, the byte count
// of each completed write, and one disconnection with its error when the connection fails. Writes
// asked for before the connection is up wait for it; their time-outs run from the request.
class AsyncSocket : public QObject {
    Q_OBJECT
public:
    explicit AsyncSocket(QObject* parent = nullptr);

    // False when the attempt cannot even be started; completion or failure come later.
    bool connectToHost(const QString& host, int port);
    void writeData(const QByteArray& bytes, int timeoutSeconds, long tag);
    // Asks for the next chunk of data: whatever has arrived, once something has.
    void readData(int timeoutSeconds, long tag);
    // Closes the connection; nothing is reported afterwards.
    void disconnect();
    // Fails the connection as a read that waited too long does.
    void timeOutReading();

signals:
    void didReadData(const QByteArray& data, long tag);
    void didWriteData(qint64 bytes, long tag);
    void didDisconnect(const SocketError& error);

private:
    struct Pending {
        qint64 size = 0;
        int timeoutSeconds = 0;
        long tag = 0;
        QByteArray bytes;
    };

    void connected();
    void bytesWritten(qint64 count);
    void socketError(QAbstractSocket::SocketError error);
    void startTimer(QTimer& timer, int timeoutSeconds);
    void serveRead();
    void fail(const SocketError& error);
    static SocketError networkError(QAbstractSocket::SocketError error, const QString& text);

    QTcpSocket socket_;
    QList<Pending> writes_;
    QList<Pending> reads_;
    QTimer writeTimer_;
    QTimer readTimer_;
    qint64 unacknowledged_ = 0; // bytes of completed-in-part writes already reported by the socket
    bool peerClosed_ = false;
    bool finished_ = false;
};
