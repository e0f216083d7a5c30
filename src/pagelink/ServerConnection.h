#pragma once

#include "pagelink/AnswerPace.h"
#include "pagelink/FrameChannel.h"

#include <QElapsedTimer>
#include <QPointer>
#include <QString>

#include <optional>

class AsyncSocket;
class TCPSocketClient;

// The connection of one request: the framing's channel over a new socket whose reports go to the
// server link. Dropping it closes the socket, also from inside one of the socket's own reports.
// The read time-out bounds each wait for data; an answer that trickles in ends as a read time-out
// too (AnswerPace).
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
    // Counts a chunk of the answer; true when the answer is too slow to wait for.
    bool trickles(qint64 bytes);

    QPointer<AsyncSocket> socket_;
    std::optional<AnswerPace> pace_;
    QElapsedTimer firstByte_;
};
