/*
 * Checks the AES routines against known answers: single blocks first, then whole buffers, then the
 * refusals. Keys are prefixes of one 32-byte constant, which keyed() turns into a context. Blocks
 * and decrypted buffers change in place, while AesEncryptData hands back a new array in an
 * optional.
 */
#include "FrameBuilder.h"

#include "pagelink/AesRoutines.h"

#include <gtest/gtest.h>

namespace {

const QByteArray kKey256 =
    QByteArray::fromHex("000102030405060708090a0b0c0d0e0f101112131415161718191a1b1c1d1e1f");

aes_context keyed(const QByteArray& key) {
    aes_context ctx;
    EXPECT_TRUE(AesSetKey(ctx, reinterpret_cast<const unsigned char*>(key.constData()), int(key.size() * 8)));
    return ctx;
}

// data() detaches a shared QByteArray first, so working on a copy such as block leaves plain
// intact for the comparison.
unsigned char* bytes(QByteArray& data) {
    return reinterpret_cast<unsigned char*>(data.data());
}

TEST(AesRoutinesTest, StandardExampleBlocksForEveryKeySize) {
    struct Case {
        int keyBytes;
        const char* cipher;
    };
    const QByteArray plain = QByteArray::fromHex("00112233445566778899aabbccddeeff");
    for (const Case& c :
         {Case{16, "69c4e0d86a7b0430d8cdb78070b4c55a"}, Case{24, "dda97ca4864cdfe06eaf70a0ec0d7191"},
          Case{32, "8ea2b7ca516745bfeafc49904b496089"}}) {
        const aes_context ctx = keyed(kKey256.left(c.keyBytes));
        // Two rounds more for each 8 key bytes: 16, 24 and 32 bytes give 10, 12 and 14.
        EXPECT_EQ(ctx.nr, 6 + c.keyBytes / 4);
        QByteArray block = plain;
        ASSERT_TRUE(AesEncryptBlock(ctx, bytes(block)));
        EXPECT_EQ(block.toHex(), QByteArray(c.cipher)) << c.keyBytes;
        ASSERT_TRUE(AesDecryptBlock(ctx, bytes(block)));
        EXPECT_EQ(block, plain);
    }
}

TEST(AesRoutinesTest, EncryptionFillsTheLastBlockWithZeros) {
    const aes_context ctx = keyed(kKey256);
    struct Case {
        qsizetype in;
        qsizetype out;
    };
    // A full block gets no extra one: 16 bytes stay 16 and 17 grow to 32. Empty input must still
    // succeed, with an empty result.
    for (const Case& c : {Case{0, 0}, Case{1, 16}, Case{16, 16}, Case{17, 32}, Case{32, 32}}) {
        const QByteArray plain(c.in, 'p');
        const std::optional<QByteArray> sealed = AesEncryptData(ctx, plain);
        ASSERT_TRUE(sealed);
        EXPECT_EQ(sealed->size(), c.out) << c.in;
        EXPECT_EQ(*sealed, aesEcbZeroFill(plain, kKey256)) << c.in;
    }
}

TEST(AesRoutinesTest, EqualBlocksEncryptEqually) {
    const std::optional<QByteArray> sealed = AesEncryptData(keyed(kKey256), QByteArray(32, 'q'));
    ASSERT_TRUE(sealed);
    EXPECT_EQ(sealed->left(16), sealed->mid(16));
}

TEST(AesRoutinesTest, DecryptionLeavesBytesAfterTheLastWholeBlock) {
    const aes_context ctx = keyed(kKey256);
    // 16 sealed bytes and 4 plain ones: only the first 16 are decrypted.
    QByteArray data = *AesEncryptData(ctx, QByteArray("sixteen bytes!!!")) + "TAIL";
    ASSERT_TRUE(AesDecryptData(ctx, data.data(), data.size()));
    EXPECT_EQ(data, QByteArray("sixteen bytes!!!TAIL"));
}

TEST(AesRoutinesTest, UnsupportedKeySizeLeavesTheContextAlone) {
    aes_context ctx = keyed(kKey256);
    const aes_context before = ctx;
    // AES has no 160-bit key, and the refused call must leave the earlier 256-bit key in place.
    EXPECT_FALSE(AesSetKey(ctx, reinterpret_cast<const unsigned char*>(kKey256.constData()), 160));
    EXPECT_EQ(ctx.nr, before.nr);
    EXPECT_EQ(ctx.key, before.key);
}

TEST(AesRoutinesTest, UnkeyedContextRefusesToWork) {
    const aes_context ctx;
    QByteArray block(16, 'b');
    EXPECT_FALSE(AesEncryptBlock(ctx, bytes(block)));
    EXPECT_FALSE(AesEncryptData(ctx, block));
    EXPECT_FALSE(AesDecryptData(ctx, block.data(), block.size()));
    EXPECT_EQ(block, QByteArray(16, 'b'));
}

} // namespace
