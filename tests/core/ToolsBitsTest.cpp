/*
 * Checks the Tools conversions between integers, bit lists, number texts and byte arrays against
 * fixed results, with many inputs at the edges: negative numbers, values too wide for the result,
 * empty text and ranges past the end of the data.
 */
#include "core/Tools.h"

#include <gtest/gtest.h>

namespace {

QList<int> bitsFromText(const char* digits) {
    QList<int> bits;
    for (const char* c = digits; *c; ++c)
        bits.append(*c - '0');
    return bits;
}

TEST(ToolsBits, BitListsInBothOrders) {
    // The Vr form lists the lowest bit first, the plain one the highest.
    EXPECT_EQ(Tools::VrconvertInt10to2(5), bitsFromText("1010000000000000"));
    EXPECT_EQ(Tools::convertInt10to2(5), bitsFromText("0000000000000101"));
    EXPECT_EQ(Tools::VrconvertInt10to2(0x18001), bitsFromText("1000000000000001")); // 16 bits only
    EXPECT_EQ(Tools::convertInt10to2(-1), bitsFromText("1111111111111111"));
    EXPECT_EQ(Tools::VrUF2200convertInt10to2(0x80000003), bitsFromText("11000000000000000000000000000001"));
}

TEST(ToolsBits, NumberTexts) {
    // Digits are weighted without being checked: "12" gives 1 * 2 + 2 = 4.
    const std::pair<const char*, const char*> binary[] = {
        {"101", "5"}, {"", "0"}, {"12", "4"}, {"0001", "1"}, {"1111111111111111", "65535"},
    };
    for (const auto& [digits, decimal] : binary)
        EXPECT_EQ(Tools::convertInt2to10(QString::fromLatin1(digits)), QLatin1String(decimal)) << digits;

    // Only zero is padded to six digits, and 0xABCDEF98 loses its top digit because seven are
    // kept.
    const std::pair<qint64, const char*> hex[] = {
        {0, "000000"}, {16, "10"}, {255, "FF"}, {0xFFFFFF, "FFFFFF"}, {0xABCDEF98, "BCDEF98"},
    };
    for (const auto& [value, text] : hex)
        EXPECT_EQ(Tools::ToHex(value), QLatin1String(text)) << value;

    EXPECT_EQ(Tools::stringToHex(u"A日"_qs), u"41e697a5"_qs);
    EXPECT_EQ(Tools::stringToHex(u""_qs), u""_qs);
}

TEST(ToolsBits, ByteSlicesStayInsideTheirData) {
    const QByteArray data("0123456789");
    // A slice that runs past the end is shortened, so 5 bytes from position 8 give "89"; a
    // negative start or length gives nothing.
    EXPECT_EQ(Tools::cutBytes(data, 2, 3), QByteArray("234"));
    EXPECT_EQ(Tools::cutBytes(data, 0, 0), QByteArray());
    EXPECT_EQ(Tools::cutBytes(data, 2, -4), QByteArray());
    EXPECT_EQ(Tools::cutBytes(data, 8, 5), QByteArray("89"));
    EXPECT_EQ(Tools::cutBytes(data, 10, 1), QByteArray());
    EXPECT_EQ(Tools::cutBytes(data, -1, 3), QByteArray());

    // True when the first array is a prefix of the second, which an empty one is.
    EXPECT_TRUE(Tools::bytesCompare(QByteArray(), data));
    EXPECT_TRUE(Tools::bytesCompare(QByteArray("012"), data));
    EXPECT_FALSE(Tools::bytesCompare(QByteArray("013"), data));
    EXPECT_FALSE(Tools::bytesCompare(QByteArray("0123456789A"), data));

    EXPECT_EQ(Tools::covertToNSData(0x01020304), QByteArray::fromHex("01020304"));
    EXPECT_EQ(Tools::covertToNSData(-2), QByteArray::fromHex("fffffffe"));
}

TEST(ToolsBits, HexTextsAndBytes) {
    // Digits are read in pairs and an odd last one is dropped.
    EXPECT_EQ(Tools::hexStringToBytes(u"0A1b2"_qs), QByteArray::fromHex("0a1b"));
    EXPECT_EQ(Tools::hexStringToBytes(u"7"_qs), QByteArray());
    EXPECT_EQ(Tools::hexStringToBytes(u"FFff00"_qs), QByteArray::fromHex("ffff00"));
    EXPECT_EQ(Tools::bytesToHexString(QByteArray::fromHex("00ab")), u"00AB"_qs);
}

} // namespace
