/*
 * Checks that the rfid_access_password setting yields a 32-bit number only for exactly eight hex
 * digits; parse() returns nullopt for other text, which value() turns into 0.
 */
#include "devices/RfidAccessPassword.h"
#include "core/RWFile.h"

#include <gtest/gtest.h>

#include <optional>

namespace {

struct PasswordCase {
    const char* setting;
    quint32 expected;
};

TEST(RfidAccessPassword, EightHexDigitsAreUsedAnythingElseFallsBackToTheSeed) {
    // Several refused texts are eight characters long, such as 0x123456 and -1234567, so checking
    // the length is not enough. The first refusal follows FFFFFFFF, so its 0 also shows that no
    // earlier password is kept.
    const PasswordCase cases[] = {
        {"00000000", 0},          {"0000ABCD", 0xABCD},
        {"deadBEEF", 0xDEADBEEF}, {"FFFFFFFF", 0xFFFFFFFF},
        {"1234567", 0},           {"123456789", 0},
        {"0x123456", 0},          {"1234567G", 0},
        {"-1234567", 0},          {"", 0},
        {" 1234567", 0},          {"١٢٣٤٥٦٧٨", 0},
    };
    RWFile::getInstance()->copyFile();
    EXPECT_EQ(RfidAccessPassword::value(), 0u) << "the seed";
    for (const PasswordCase& c : cases) {
        RWFile::getInstance()->writePropertiesToFile(QStringLiteral("rfid_access_password"),
                                                     QString::fromUtf8(c.setting));
        EXPECT_EQ(RfidAccessPassword::value(), c.expected) << c.setting;
    }
}

TEST(RfidAccessPassword, ParseRefusesWhatIsNotEightHexDigits) {
    EXPECT_EQ(RfidAccessPassword::parse(QStringLiteral("a1B2c3D4")), std::optional<quint32>(0xA1B2C3D4));
    EXPECT_EQ(RfidAccessPassword::parse(QStringLiteral("+1234567")), std::nullopt);
}

} // namespace
