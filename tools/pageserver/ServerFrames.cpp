/*
 * Rebuilds one message from bytes that arrive in pieces of any size. Each append buffers them and
 * cuts whole frames off the front, joining payloads until the frame number reaches the total. Once
 * complete or broken, a collector cuts nothing more.
 */
#include "ServerFrames.h"

namespace {

constexpr int headerSize = 13;

int byteAt(const QByteArray& bytes, int index) {
    return static_cast<unsigned char>(bytes[index]);
}

} // namespace

void FrameCollector::append(const QByteArray& bytes) {
    pending_.append(bytes);
    cutFrames();
}

void FrameCollector::cutFrames() {
    while (!complete_ && !broken_ && pending_.size() >= headerSize) {
        // The length is big-endian: bytes 0x01 0x2C give 300, so the frame is cut once 13 + 300 +
        // 1 bytes are there.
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
        message_.version = byteAt(pending_, 1);
        pending_.remove(0, headerSize + length + 1);
        complete_ = current == total;
    }
}
