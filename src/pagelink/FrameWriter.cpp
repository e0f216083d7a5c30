/*
 * Computes the frame total first, since each frame carries it, then slices the payload and builds
 * one frame per slice.
 */
#include "pagelink/FrameWriter.h"

std::optional<int> FrameWriter::frameTotal(qsizetype payloadLength, int packetSize) {
    // The + 1 counts the rest or the empty end frame: 2500 bytes by 1000 give 3 frames, 2000 also
    // 3. packetSize must not be 0.
    const qsizetype total = payloadLength / packetSize + 1;
    if (total > maxFrameTotal)
        return std::nullopt;
    return int(total);
}

std::optional<QList<QByteArray>> FrameWriter::frames(const QByteArray& payload, int packetSize,
                                                     const Stamp& stamp) {
    const std::optional<int> total = frameTotal(payload.size(), packetSize);
    if (!total)
        return std::nullopt;
    QList<QByteArray> result;
    result.reserve(*total);
    for (int i = 0; i < *total; ++i) {
        TCPPacketModel packet;
        const qsizetype start = qsizetype(i) * packetSize;
        // The slice only lives while its frame is built, so it can borrow the payload's bytes.
        packet.url = QByteArray::fromRawData(payload.constData() + start,
                                             std::min<qsizetype>(packetSize, payload.size() - start));
        packet.total = *total;
        packet.current = i + 1;
        // Stamping comes before getData, so that the fields it fills are set when the frame is
        // built.
        stamp(packet);
        result.append(packet.getData());
    }
    return result;
}
