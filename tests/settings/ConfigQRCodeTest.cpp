/*
 * These tests cover the reading of a configuration from the comma-separated text of a QR code, and
 * the C-like integer reading in Tools. Parsing either yields address, port, group and code page or
 * refuses the whole text; nothing is trimmed first.
 */
#include "settings/ConfigQRCode.h"
#include "core/RWFile.h"
#include "core/Tools.h"

#include <gtest/gtest.h>

namespace {

// The accepted code pages. A name matches in either case and is returned as spelled here, so "gbk"
// gives "GBK".
const QStringList codePages{"UTF-8", "ISO-8859-1", "GBK", "BIG5", "MS932"};

// The last three members are compared only if the text is accepted.
struct QRCase {
    QString text;
    bool accepted;
    QString port;
    QString group;
    QString code;
};

// The port may have trailing text, so "8000x" passes and is returned unchanged, but the group must
// be digits throughout: "1a" and " 1" are refused. An empty group becomes "0", and fields after
// the fourth are ignored.
TEST(ConfigQRCode, FieldsAreTestedAsTheyStand) {
    const QString megabyte(1 << 20, QLatin1Char('a'));
    const QRCase cases[] = {
        {"192.168.1.10,8000,,UTF-8", true, "8000", "0", "UTF-8"},
        {"server.example.com,9100,12,gbk", true, "9100", "12", "GBK"},
        {"10.0.0.1,8000x,7,utf-8", true, "8000x", "7", "UTF-8"},
        {"10.0.0.1,8000,7,MS932,extra,fields", true, "8000", "7", "MS932"},
        {"10.0.0.1,65535,1,BIG5", true, "65535", "1", "BIG5"},
        {"localhost,8000,1,UTF-8", false, {}, {}, {}},
        {"10.0.0.1,8000,1", false, {}, {}, {}},
        {"10.0.0.1,0,1,UTF-8", false, {}, {}, {}},
        {"10.0.0.1,65536,1,UTF-8", false, {}, {}, {}},
        {"10.0.0.1,x8000,1,UTF-8", false, {}, {}, {}},
        {"10.0.0.1,8000,1a,UTF-8", false, {}, {}, {}},
        {"10.0.0.1,8000, 1,UTF-8", false, {}, {}, {}},
        {"10.0.0.1,8000,1,EBCDIC", false, {}, {}, {}},
        {"10.0.0.1,8000,1, UTF-8", false, {}, {}, {}},
        {" 10.0.0.1,8000,1,UTF-8", false, {}, {}, {}},
        {"-bad.host,8000,1,UTF-8", false, {}, {}, {}},
        {QString(256, QLatin1Char('a')) + ".b,8000,1,UTF-8", false, {}, {}, {}},
        {megabyte, false, {}, {}, {}},
        {megabyte + ".com,8000,1,UTF-8", false, {}, {}, {}},
    };
    for (const QRCase& c : cases) {
        const auto parsed = ConfigQRCode::parse(c.text, codePages);
        // A fatal check, because the lines below depend on knowing whether there is a result to
        // read.
        ASSERT_EQ(parsed.has_value(), c.accepted) << c.text.left(60).toStdString();
        if (!parsed)
            continue;
        EXPECT_EQ(parsed->ip, c.text.section(QLatin1Char(','), 0, 0));
        EXPECT_EQ(parsed->port, c.port);
        EXPECT_EQ(parsed->group, c.group);
        EXPECT_EQ(parsed->code, c.code);
    }
}

// Blanks and one sign may precede the digits, but "- 3" gives 0 because a blank follows the sign.
// Values outside the int range stop at its ends instead of wrapping.
TEST(IntegerValue, ReadsLeadingDigitsLikeC) {
    const std::pair<const char*, int> cases[] = {
        {"8000", 8000},
        {"8000x", 8000},
        {"  42", 42},
        {"-17", -17},
        {"+5", 5},
        {"x1", 0},
        {"", 0},
        {"- 3", 0},
        {"99999999999", 2147483647},
        {"-99999999999", -2147483647 - 1},
        {"2147483647", 2147483647},
    };
    for (const auto& [text, value] : cases)
        EXPECT_EQ(Tools::integerValue(QString::fromLatin1(text)), value) << text;
}

} // namespace
