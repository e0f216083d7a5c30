#pragma once

#include <QByteArray>
#include <QList>

// The terminal protocol's frames, written and read the way a page server does: a 13-byte header
// (0x02, version, command, frame counter, request id, frame total, frame number, flags, ack, kind,
// payload length), the payload and 0x03.
struct ServerMessage {
    QByteArray payload;
    int flags = 0;
    int requestId = 0;
    int kind = 1;
};

class ServerFrames {
public:
    static constexpr int maxSlice = 65535;
    static QList<QByteArray> frame(const ServerMessage& message);
};

// Collects received bytes until the frames of one message are complete.
class FrameCollector {
public:
    void append(const QByteArray& bytes);
    bool isComplete() const { return complete_; }
    bool isBroken() const { return broken_; }
    ServerMessage message() const { return message_; }

private:
    void cutFrames();

    QByteArray pending_;
    ServerMessage message_;
    int expectedTotal_ = -1;
    int framesSeen_ = 0;
    bool complete_ = false;
    bool broken_ = false;
};
