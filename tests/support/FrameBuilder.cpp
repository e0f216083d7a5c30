/*
 * Builds page server frames byte by byte and takes them apart again, so that tests can play the
 * server's side and look at what was sent. buildAnswer() cuts a payload and passes the slices to
 * buildFrame(); readFrames() walks the same layout. The compression and cipher helpers hand over
 * to ServerCrypto.
 */
#include "FrameBuilder.h"

#include "ServerCrypto.h"

namespace {

// Goes through unsigned char so that 0xFF reads as 255 and not as -1.
int byteAt(const QByteArray& bytes, qsizetype offset) {
    return static_cast<unsigned char>(bytes.at(offset));
}

} // namespace

QByteArray buildFrame(const WireFrame& frame) {
    const qsizetype n = frame.payload.size();
    QByteArray bytes;
    // Fields wider than a byte go high byte first: request id 300 becomes 01 2C. The length has
    // two bytes, so a payload may have at most 65535.
    for (int field : {0x02, 17, 1, frame.counter, frame.requestId >> 8, frame.requestId, frame.total,
                      frame.current, frame.flags, 2, frame.kind, int(n >> 8), int(n)})
        bytes.append(char(field & 0xFF));
    return bytes + frame.payload + frame.end;
}

QByteArray buildAnswer(const QByteArray& payload, int flags, int sliceSize, int requestId, int kind) {
    // A payload that fills its slices exactly still gets a closing empty frame: 10 bytes in slices
    // of 5 make three frames. An empty payload makes one.
    const int total = int(payload.size() / sliceSize) + 1;
    QByteArray bytes;
    for (int i = 0; i < total; ++i)
        bytes += buildFrame(
            {total, i + 1, flags, payload.mid(qsizetype(i) * sliceSize, sliceSize), requestId, i + 1, kind});
    return bytes;
}

QList<ReadFrame> readFrames(const QByteArray& bytes) {
    QList<ReadFrame> frames;
    // 14 is the size of a frame without payload, 13 header bytes and the end byte; a shorter rest
    // is ignored.
    for (qsizetype at = 0; at + 14 <= bytes.size();) {
        const int n = byteAt(bytes, at + 11) << 8 | byteAt(bytes, at + 12);
        frames.append({byteAt(bytes, at), byteAt(bytes, at + 1), byteAt(bytes, at + 2), byteAt(bytes, at + 3),
                       byteAt(bytes, at + 4) << 8 | byteAt(bytes, at + 5), byteAt(bytes, at + 6),
                       byteAt(bytes, at + 7), byteAt(bytes, at + 8), byteAt(bytes, at + 9),
                       byteAt(bytes, at + 10), bytes.mid(at + 13, n), byteAt(bytes, at + 13 + n)});
        at += n + 14;
    }
    return frames;
}

QByteArray zlibCompress(const QByteArray& data) {
    return ServerCrypto::compress(data);
}

QByteArray aesEcbZeroFill(const QByteArray& data, const QByteArray& key) {
    // A refused encryption becomes an empty array, so callers see no optional.
    return ServerCrypto::encrypt(data, key).value_or(QByteArray());
}

QByteArray aesEcbDecrypt(const QByteArray& data, const QByteArray& key) {
    return ServerCrypto::decrypt(data, key).value_or(QByteArray());
}
