#include "ServerFrames.h"

namespace {

constexpr int headerSize = 13;

int byteAt(const QByteArray& bytes, int index) {
    return static_cast<unsigned char>(bytes[index]);
}

} // namespace

QList<QByteArray> ServerFrames::frame(const ServerMessage& message) {
    const qsizetype full = message.payload.size() / maxSlice;
    const int total = static_cast<int>(full + 1);
    QList<QByteArray> frames;
    for (int i = 0; i < total; ++i) {
        const QByteArray slice = message.payload.mid(i * qsizetype(maxSlice), maxSlice);
        QByteArray frame;
        frame.reserve(slice.size() + headerSize + 1);
        frame.append(char(0x02)).append(char(17)).append(char(1)).append(char((i + 1) & 0xFF));
        frame.append(char((message.requestId >> 8) & 0xFF)).append(char(message.requestId & 0xFF));
        frame.append(char(total)).append(char(i + 1)).append(char(message.flags)).append(char(2));
        frame.append(char(message.kind));
        frame.append(char((slice.size() >> 8) & 0xFF)).append(char(slice.size() & 0xFF));
        frame.append(slice).append(char(0x03));
        frames.append(frame);
    }
    return frames;
}

void FrameCollector::append(const QByteArray& bytes) {
    pending_.append(bytes);
    cutFrames();
}

void FrameCollector::cutFrames() {
    while (!complete_ && !broken_ && pending_.size() >= headerSize) {
        const int length = (byteAt(pending_, 11) << 8) | byteAt(pending_, 12);
        if (pending_.size() < headerSize + length + 1)
            return;
        const int total = byteAt(pending_, 6);
        const int current = byteAt(pending_, 7);
        if (byteAt(pending_, 0) != 0x02 || total == 0 || (expectedTotal_ >= 0 && total != expectedTotal_) ||
            current != framesSeen_ + 1) {
            broken_ = true;
            return;
        }
        expectedTotal_ = total;
        ++framesSeen_;
        message_.payload.append(pending_.mid(headerSize, length));
        message_.flags = byteAt(pending_, 8);
        message_.requestId = (byteAt(pending_, 4) << 8) | byteAt(pending_, 5);
        message_.kind = byteAt(pending_, 10);
        pending_.remove(0, headerSize + length + 1);
        complete_ = current == total;
    }
}
