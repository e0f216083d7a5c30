/*
 * Encrypts, decrypts and compresses payloads with OpenSSL and zlib. Both cipher directions share
 * one helper that works on whole 16-byte blocks: encrypt fills its input up to a block boundary
 * first, and decrypt hands over only the whole blocks. A key of the wrong length or an OpenSSL
 * error gives nullopt, while compress reports failure as an empty array.
 */
#include "ServerCrypto.h"

#include <openssl/evp.h>
#include <zlib.h>

#include <memory>

namespace {

struct CipherFree {
    void operator()(EVP_CIPHER_CTX* ctx) const { EVP_CIPHER_CTX_free(ctx); }
};

std::optional<QByteArray> runEcb(const QByteArray& input, const QByteArray& key, bool encrypting) {
    if (key.size() != 32)
        return std::nullopt;
    std::unique_ptr<EVP_CIPHER_CTX, CipherFree> ctx(EVP_CIPHER_CTX_new());
    if (!ctx || EVP_CipherInit_ex(ctx.get(), EVP_aes_256_ecb(), nullptr,
                                  reinterpret_cast<const unsigned char*>(key.constData()), nullptr,
                                  encrypting ? 1 : 0) != 1)
        return std::nullopt;
    // OpenSSL's own padding would add bytes when encrypting and strip them when decrypting. With
    // it off, the update call yields every block at once, as long as the input, so no final call
    // follows.
    EVP_CIPHER_CTX_set_padding(ctx.get(), 0);
    QByteArray output(input.size(), Qt::Uninitialized);
    int written = 0;
    if (EVP_CipherUpdate(ctx.get(), reinterpret_cast<unsigned char*>(output.data()), &written,
                         reinterpret_cast<const unsigned char*>(input.constData()), int(input.size())) != 1)
        return std::nullopt;
    output.resize(written);
    return output;
}

} // namespace

std::optional<QByteArray> ServerCrypto::encrypt(const QByteArray& plain, const QByteArray& key) {
    QByteArray filled = plain;
    // A text of 20 bytes gets 12 zero bytes and becomes 32; one of 16 bytes, or none, stays as it
    // is.
    if (filled.size() % 16 != 0)
        filled.append(QByteArray(16 - filled.size() % 16, '\0'));
    return runEcb(filled, key, true);
}

std::optional<QByteArray> ServerCrypto::decrypt(const QByteArray& cipher, const QByteArray& key) {
    // Of 35 bytes, 32 are decrypted and the last 3 come back unchanged behind them.
    const qsizetype whole = cipher.size() - cipher.size() % 16;
    auto plain = runEcb(cipher.left(whole), key, false);
    if (plain)
        plain->append(cipher.mid(whole));
    return plain;
}

QByteArray ServerCrypto::compress(const QByteArray& plain) {
    // The worst-case length for the buffer; compress2 then sets it to the length written, to which
    // the array is cut.
    uLongf size = compressBound(uLong(plain.size()));
    QByteArray out(qsizetype(size), Qt::Uninitialized);
    if (compress2(reinterpret_cast<Bytef*>(out.data()), &size,
                  reinterpret_cast<const Bytef*>(plain.constData()), uLong(plain.size()),
                  Z_DEFAULT_COMPRESSION) != Z_OK)
        return {};
    out.resize(qsizetype(size));
    return out;
}
