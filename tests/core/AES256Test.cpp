/*
 * Checks the AES256 calls against fixed ciphertexts, with and without padding, and then that the
 * key follows the stored setting. The known answers hold under the bundled key, so the last test
 * compares with them before and after it changes aes_key.
 */
#include "core/AES256.h"
#include "core/RWFile.h"

#include <gtest/gtest.h>

namespace {

// Known answers under the bundled key, made with a separate AES implementation.
const QByteArray block = QByteArray("0123456789abcdef");
const QByteArray blockEcbPadded =
    QByteArray::fromHex("76241c3476f89bb92193b9f0f1d372ab26f25b03375bd37b40bdf54f76e25cfe");
const QByteArray tarvoCbc = QByteArray::fromHex("1e73305d396860eca0d215a1e7359772");

// The 16 bytes already fill a block, so padding adds 16 more and the result has 32.
TEST(AES256, EcbWithPaddingAddsAFullBlockAndDecryptsBack) {
    EXPECT_EQ(AES256::AES256EncryptWithKey(block), blockEcbPadded);
    EXPECT_EQ(AES256::AES256DecryptWithKey(blockEcbPadded), block);
}

TEST(AES256, EcbWithoutPaddingTakesWholeBlocksOnly) {
    // In ECB a block does not depend on its neighbours, so this equals the padded result's first
    // half.
    EXPECT_EQ(AES256::AES256EncryptFileWithKey(block), blockEcbPadded.left(16));
    EXPECT_FALSE(AES256::AES256EncryptFileWithKey(block.left(15)));
}

TEST(AES256, CbcDecryptionUsesAZeroVector) {
    EXPECT_EQ(AES256::AES256DecryptFileWithKey(tarvoCbc), QByteArray("Tarvo"));
    EXPECT_FALSE(AES256::AES256DecryptFileWithKey(tarvoCbc.left(15)));
}

TEST(AES256, KeyIsTheConfiguredSetting) {
    RWFile::getInstance()->copyFile();
    EXPECT_EQ(AES256::key(), QByteArray("NdZUD8VsHzomOxGfFfTRT1RmFi28dUZO"));
    RWFile::getInstance()->writePropertiesToFile(u"aes_key"_qs, u"short"_qs);
    // Five characters make no 256-bit key: the call returns nothing.
    EXPECT_FALSE(AES256::AES256EncryptWithKey(block));
    RWFile::getInstance()->writePropertiesToFile(u"aes_key"_qs, QString(32, QLatin1Char('k')));
    const std::optional<QByteArray> encrypted = AES256::AES256EncryptWithKey(block);
    ASSERT_TRUE(encrypted);
    EXPECT_NE(*encrypted, blockEcbPadded);
}

} // namespace
