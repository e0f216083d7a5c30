#pragma once

#include <QByteArray>

// The connection of the request in flight as the framing uses it. The connection code implements
// it over a socket and delivers each chunk it reads to TCPSocketClient::readData1.
class FrameChannel {
public:
    virtual ~FrameChannel() = default;

    virtual void writeData(const QByteArray& bytes, int timeoutSeconds, long tag) = 0;
    // Asks for the next chunk of answer data.
    virtual void readData(int timeoutSeconds, long tag) = 0;
    virtual void disconnect() = 0;
};
