/*
 * Enciphers and deciphers page server messages through OpenSSL's EVP interface. AesSetKey comes
 * first: it stores the key and the number of rounds, and that number later picks the cipher, so a
 * context never keyed makes the other calls fail. Blocks and whole messages alike go through ecb,
 * which sets up its own EVP context for each call and only reads the aes_context.
 */
#include "pagelink/AesRoutines.h"

#include "core/Logging.h"

#include <openssl/evp.h>

#include <climits>
#include <cstring>
#include <memory>

namespace {

constexpr int kBlock = 16;

const EVP_CIPHER* cipherFor(int nr) {
    switch (nr) {
    case 10:
        return EVP_aes_128_ecb();
    case 12:
        return EVP_aes_192_ecb();
    case 14:
        return EVP_aes_256_ecb();
    default:
        return nullptr;
    }
}

// ECB over whole blocks, in place allowed (in == out).
bool ecb(const aes_context& ctx, bool encrypt, const unsigned char* in, unsigned char* out,
         qsizetype length) {
    const EVP_CIPHER* cipher = cipherFor(ctx.nr);
    if (!cipher || length % kBlock != 0)
        return false;
    std::unique_ptr<EVP_CIPHER_CTX, decltype(&EVP_CIPHER_CTX_free)> evp(EVP_CIPHER_CTX_new(),
                                                                        &EVP_CIPHER_CTX_free);
    if (!evp || EVP_CipherInit_ex(evp.get(), cipher, nullptr, ctx.key.data(), nullptr, encrypt ? 1 : 0) != 1)
        return false;
    // With padding on, EVP would hold back the last block when decrypting and the check of written
    // would fail. Without it each update gives out all its whole blocks, so no final call is
    // needed.
    EVP_CIPHER_CTX_set_padding(evp.get(), 0);
    // EVP takes int lengths; large messages go through in slices of whole blocks.
    constexpr qsizetype kSlice = (INT_MAX / kBlock) * kBlock;
    for (qsizetype done = 0; done < length;) {
        const int part = int(std::min(kSlice, length - done));
        int written = 0;
        if (EVP_CipherUpdate(evp.get(), out + done, &written, in + done, part) != 1 || written != part)
            return false;
        done += part;
    }
    return true;
}

} // namespace

bool AesSetKey(aes_context& ctx, const unsigned char* key, int nbits) {
    if (nbits != 128 && nbits != 192 && nbits != 256)
        return false;
    // 128 / 32 + 6 gives 10 rounds, 192 bits give 12 and 256 give 14, the values cipherFor knows.
    ctx.nr = 6 + nbits / 32;
    // Leaves no bytes of a longer earlier key behind a shorter one.
    ctx.key.fill(0);
    std::memcpy(ctx.key.data(), key, size_t(nbits / 8));
    return true;
}

bool AesEncryptBlock(const aes_context& ctx, unsigned char* block) {
    return ecb(ctx, true, block, block, kBlock);
}

bool AesDecryptBlock(const aes_context& ctx, unsigned char* block) {
    return ecb(ctx, false, block, block, kBlock);
}

std::optional<QByteArray> AesEncryptData(const aes_context& ctx, const QByteArray& data) {
    // 20 bytes become 35 / 16 * 16 = 32, 16 stay 16 and 0 stay 0. The original length is not
    // recorded in the result.
    const qsizetype rounded = (data.size() + kBlock - 1) / kBlock * kBlock;
    QByteArray out(rounded, '\0');
    std::memcpy(out.data(), data.constData(), size_t(data.size()));
    auto* bytes = reinterpret_cast<unsigned char*>(out.data());
    if (!ecb(ctx, true, bytes, bytes, rounded)) {
        qCWarning(lcPageLink) << "message encryption failed";
        return std::nullopt;
    }
    return out;
}

bool AesDecryptData(const aes_context& ctx, char* bytes, qsizetype length) {
    auto* data = reinterpret_cast<unsigned char*>(bytes);
    // Rounded down here: of 35 bytes the first 32 are decrypted.
    if (!ecb(ctx, false, data, data, length / kBlock * kBlock)) {
        qCWarning(lcPageLink) << "message decryption failed";
        return false;
    }
    return true;
}
