/*
 * Encrypts and decrypts whole buffers through OpenSSL's EVP interface. The four public methods
 * differ only in the mode, direction and padding they hand to one shared routine, which asks for
 * the key on each call and returns nothing when the key has the wrong length or an OpenSSL step
 * fails.
 */
#include "core/AES256.h"

#include "core/Logging.h"
#include "core/PlistCodec.h"
#include "core/RWFile.h"

#include <QFile>

#include <openssl/evp.h>

#include <memory>

namespace {

constexpr qsizetype keySize = 32;
constexpr int blockSize = 16;
const QString keyName = QStringLiteral("aes_key");

enum class Direction { Encrypt, Decrypt };

struct CipherFree {
    void operator()(EVP_CIPHER_CTX* context) const { EVP_CIPHER_CTX_free(context); }
};

// Empty when the resource cannot be opened, cannot be read as a dictionary or lacks the entry;
// crypt then refuses it by its length.
QByteArray bundledKey() {
    QFile seed(QStringLiteral(":/config.plist"));
    if (!seed.open(QIODevice::ReadOnly))
        return {};
    const std::optional<QVariantMap> configuration = PlistCodec::readDictionary(seed.readAll());
    return configuration ? configuration->value(keyName).toString().toLatin1() : QByteArray();
}

std::optional<QByteArray> crypt(const QByteArray& data, const EVP_CIPHER* cipher, Direction direction,
                                bool padding) {
    const QByteArray key = AES256::key();
    // EVP takes a bare pointer and reads 32 bytes from it, so a shorter array would be read past
    // its end.
    if (key.size() != keySize) {
        qCWarning(lcCore) << "the AES key is not" << keySize << "bytes long";
        return std::nullopt;
    }
    const unsigned char zeroVector[blockSize] = {};
    const auto* keyBytes = reinterpret_cast<const unsigned char*>(key.constData());
    std::unique_ptr<EVP_CIPHER_CTX, CipherFree> context(EVP_CIPHER_CTX_new());
    const int encrypt = direction == Direction::Encrypt ? 1 : 0;
    if (!context || EVP_CipherInit_ex(context.get(), cipher, nullptr, keyBytes, zeroVector, encrypt) != 1 ||
        EVP_CIPHER_CTX_set_padding(context.get(), padding ? 1 : 0) != 1)
        return std::nullopt;
    // Padding adds at most one block: 20 bytes encrypted with padding get a 36-byte buffer and
    // fill 32 of it.
    QByteArray out(data.size() + blockSize, Qt::Uninitialized);
    auto* outBytes = reinterpret_cast<unsigned char*>(out.data());
    int written = 0;
    int finalWritten = 0;
    // The final step writes after the update's bytes. It fails on a partial block when padding is
    // off, and on malformed padding when decrypting with it on.
    if (EVP_CipherUpdate(context.get(), outBytes, &written,
                         reinterpret_cast<const unsigned char*>(data.constData()),
                         static_cast<int>(data.size())) != 1 ||
        EVP_CipherFinal_ex(context.get(), outBytes + written, &finalWritten) != 1)
        return std::nullopt;
    out.resize(written + finalWritten);
    return out;
}

} // namespace

QByteArray AES256::key() {
    const QByteArray configured =
        RWFile::getInstance()->readSiglePropertiesFromFile(keyName).toString().toLatin1();
    if (!configured.isEmpty())
        return configured;
    // Read once, when first needed, and kept until the process ends; the configured key is asked
    // for again on each call.
    static const QByteArray fallback = bundledKey();
    return fallback;
}

std::optional<QByteArray> AES256::AES256EncryptWithKey(const QByteArray& data) {
    return crypt(data, EVP_aes_256_ecb(), Direction::Encrypt, true);
}

std::optional<QByteArray> AES256::AES256DecryptWithKey(const QByteArray& data) {
    return crypt(data, EVP_aes_256_ecb(), Direction::Decrypt, true);
}

std::optional<QByteArray> AES256::AES256EncryptFileWithKey(const QByteArray& data) {
    return crypt(data, EVP_aes_256_ecb(), Direction::Encrypt, false);
}

std::optional<QByteArray> AES256::AES256DecryptFileWithKey(const QByteArray& data) {
    return crypt(data, EVP_aes_256_cbc(), Direction::Decrypt, true);
}
