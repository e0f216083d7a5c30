#pragma once

#include <QByteArray>

#include <optional>

// The protocol's payload coding: AES-256 in ECB mode with the last block filled with zero bytes,
// and zlib compression.
class ServerCrypto {
public:
    static std::optional<QByteArray> encrypt(const QByteArray& plain, const QByteArray& key);
    // Decrypts every whole block; trailing zero fill stays, as the terminal sends it.
    static std::optional<QByteArray> decrypt(const QByteArray& cipher, const QByteArray& key);
    static QByteArray compress(const QByteArray& plain);
};
