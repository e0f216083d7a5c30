#pragma once

#include "pagelink/FrameChannel.h"

#include <QPointer>
#include <QString>

class AsyncSocket;
class TCPSocketClient;

// The connection of one request: the framing's channel over a new socket whose reports go to the
// server link. Dropping it closes the socket, also from inside one of the socket's own reports.
// The read time-out of the first read bounds the whole answer: a server that trickles its bytes
// cannot restart it with every chunk.
class ServerConnection : public FrameChannel {
public:
    explicit ServerConnection(TCPSocketClient& client);
    ~ServerConnection() override;
    ServerConnection(const ServerConnection&) = delete;
    ServerConnection& operator=(const ServerConnection&) = delete;

    bool connectToHost(const QString& host, int port);
    void writeData(const QByteArray& bytes, int timeoutSeconds, long tag) override;
    void readData(int timeoutSeconds, long tag) override;
    void disconnect() override;

private:
    void startAnswerDeadline(int timeoutSeconds);

    QPointer<AsyncSocket> socket_;
    bool answerDeadlineStarted_ = false;
};
