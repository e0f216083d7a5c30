#pragma once

#include <QByteArray>

// The terminal protocol's frames as a page server reads them: a 13-byte header (0x02, version,
// command, frame counter, request id, frame total, frame number, flags, ack, kind, payload length),
// the payload and 0x03.
struct ServerMessage {
    QByteArray payload;
    int flags = 0;
    int requestId = 0;
    int kind = 1;
    int version = 0;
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
