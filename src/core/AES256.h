#pragma once

#include <QByteArray>

#include <optional>

// AES-256 over whole buffers under the server link's key; nothing when the cipher fails.
class AES256 {
public:
    // ECB with PKCS7 padding.
    static std::optional<QByteArray> AES256EncryptWithKey(const QByteArray& data);
    static std::optional<QByteArray> AES256DecryptWithKey(const QByteArray& data);
    // ECB without padding: the data must be whole 16-byte blocks.
    static std::optional<QByteArray> AES256EncryptFileWithKey(const QByteArray& data);
    // CBC with a zero initialisation vector and PKCS7 padding.
    static std::optional<QByteArray> AES256DecryptFileWithKey(const QByteArray& data);

    // The 32 key bytes: the configuration key "aes_key", else the value the bundle seeds it with.
    static QByteArray key();
};
