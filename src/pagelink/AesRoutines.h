#pragma once

#include <QByteArray>

#include <array>
#include <optional>

// AES in ECB mode on whole messages of the page server link. Each 16-byte block is enciphered on
// its own; the last block of a message is filled with zero bytes, never padded otherwise.
struct aes_context {
    int nr = 0; // rounds: 10, 12 or 14 for keys of 128, 192 or 256 bits; 0 before keying
    std::array<unsigned char, 32> key{};
};

// Keys the context; a size other than 128, 192 or 256 bits leaves it unchanged and gives false.
bool AesSetKey(aes_context& ctx, const unsigned char* key, int nbits);
// One 16-byte block in place; false when the context is not keyed or the cipher fails.
bool AesEncryptBlock(const aes_context& ctx, unsigned char* block);
bool AesDecryptBlock(const aes_context& ctx, unsigned char* block);
// The data rounded up to whole blocks with zero bytes, each block encrypted; nothing on failure.
std::optional<QByteArray> AesEncryptData(const aes_context& ctx, const QByteArray& data);
// Decrypts every whole block in place; bytes after the last whole block stay as they are.
bool AesDecryptData(const aes_context& ctx, char* bytes, qsizetype length);
