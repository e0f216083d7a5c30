#include "FrameBuilder.h"

#include <openssl/evp.h>
#include <zlib.h>

#include <memory>

namespace {

int byteAt(const QByteArray& bytes, qsizetype offset) {
    return static_cast<unsigned char>(bytes.at(offset));
}

QByteArray aesEcb(const QByteArray& data, const QByteArray& key, bool encrypt) {
    std::unique_ptr<EVP_CIPHER_CTX, decltype(&EVP_CIPHER_CTX_free)> ctx(EVP_CIPHER_CTX_new(),
                                                                        &EVP_CIPHER_CTX_free);
    EVP_CipherInit_ex(ctx.get(), EVP_aes_256_ecb(), nullptr,
                      reinterpret_cast<const unsigned char*>(key.constData()), nullptr, encrypt ? 1 : 0);
    EVP_CIPHER_CTX_set_padding(ctx.get(), 0);
    QByteArray out(data.size(), '\0');
    int written = 0;
    EVP_CipherUpdate(ctx.get(), reinterpret_cast<unsigned char*>(out.data()), &written,
                     reinterpret_cast<const unsigned char*>(data.constData()), int(data.size()));
    return out;
}

} // namespace

QByteArray buildFrame(const WireFrame& frame) {
    const qsizetype n = frame.payload.size();
    QByteArray bytes;
    for (int field : {0x02, 17, 1, frame.counter, frame.requestId >> 8, frame.requestId, frame.total,
                      frame.current, frame.flags, 2, frame.kind, int(n >> 8), int(n)})
        bytes.append(char(field & 0xFF));
    return bytes + frame.payload + frame.end;
}

QByteArray buildAnswer(const QByteArray& payload, int flags, int sliceSize) {
    const int total = int(payload.size() / sliceSize) + 1;
    QByteArray bytes;
    for (int i = 0; i < total; ++i)
        bytes += buildFrame({total, i + 1, flags, payload.mid(qsizetype(i) * sliceSize, sliceSize)});
    return bytes;
}

QList<ReadFrame> readFrames(const QByteArray& bytes) {
    QList<ReadFrame> frames;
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
    uLongf size = compressBound(uLong(data.size()));
    QByteArray out(qsizetype(size), '\0');
    compress(reinterpret_cast<Bytef*>(out.data()), &size, reinterpret_cast<const Bytef*>(data.constData()),
             uLong(data.size()));
    out.resize(qsizetype(size));
    return out;
}

QByteArray aesEcbZeroFill(const QByteArray& data, const QByteArray& key) {
    QByteArray filled = data;
    filled.append(QByteArray((16 - data.size() % 16) % 16, '\0'));
    return aesEcb(filled, key, true);
}

QByteArray aesEcbDecrypt(const QByteArray& data, const QByteArray& key) {
    return aesEcb(data, key, false);
}
