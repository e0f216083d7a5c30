#pragma once

#include "pagelink/TCPPacketModel.h"

#include <QByteArray>
#include <QList>

#include <functional>
#include <optional>

// Cuts one message payload into frames. Every frame but the last carries a full slice; a payload
// that is a whole number of slices (the empty one included) ends with an empty frame.
class FrameWriter {
public:
    static constexpr int maxFrameTotal = 255;

    // Fills the header fields that change per frame or per request (counters, flags, kind);
    // called for each frame in order, after its slice, total and number are set.
    using Stamp = std::function<void(TCPPacketModel&)>;

    // Number of frames for a payload; nothing when the one-byte frame total cannot hold it.
    static std::optional<int> frameTotal(qsizetype payloadLength, int packetSize);
    // The frames of a payload; nothing when it is too long to frame.
    static std::optional<QList<QByteArray>> frames(const QByteArray& payload, int packetSize,
                                                   const Stamp& stamp);
};
