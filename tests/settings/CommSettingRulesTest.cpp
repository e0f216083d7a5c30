/*
 * These tests fix the text rules behind the server settings forms, which work on plain values and
 * need no screen or file. At the end of editing, numbers are corrected at once, while an address
 * or port is left as typed and reported through an alert key. On leaving, a separate rule compares
 * the texts with the values in use and returns the list of writes, without applying those
 * corrections. Port and number texts are read like C integers, from their leading digits.
 */
#include "settings/CommSettingRules.h"

#include <gtest/gtest.h>

namespace {

using Rules = CommSettingRules;

// One typed text with the text the field shows afterwards and the key of the alert. An empty key
// means that no alert is due.
struct EndCase {
    int tag;
    const char* typed;
    const char* shown;
    const char* alertKey;
};

// Empty and negative input can have different results: for the upload timeout, "" gives 100 but
// "-5" gives 10. Zero is kept for the timeout. "12ab" reads as 12, which is in range, so its text
// stays untouched, while "99999999999" is far above the limit and becomes "9999".
TEST(CommSettingRules, TheEndOfEditingCorrectsNumbersAndReportsAddressAndPort) {
    const EndCase cases[] = {
        {Rules::groupTag, "", "0", ""},
        {Rules::groupTag, "-1", "0", ""},
        {Rules::groupTag, "12000", "9999", ""},
        {Rules::groupTag, "9999", "9999", ""},
        {Rules::groupTag, "12ab", "12ab", ""},
        {Rules::groupTag, "99999999999", "9999", ""},
        {Rules::timeoutTag, "", "18", ""},
        {Rules::timeoutTag, "-3", "18", ""},
        {Rules::timeoutTag, "1000", "999", ""},
        {Rules::timeoutTag, "0", "0", ""},
        {Rules::uploadTimeoutTag, "", "100", ""},
        {Rules::uploadTimeoutTag, "-5", "10", ""},
        {Rules::uploadTimeoutTag, "1000", "999", ""},
        {Rules::uploadTimeoutTag, "250", "250", ""},
        {Rules::intervalTag, "", "10", ""},
        {Rules::intervalTag, "-1", "10", ""},
        {Rules::intervalTag, "1000", "999", ""},
        {Rules::intervalTag, "30", "30", ""},
        {Rules::ipTag, "localhost", "localhost", "ip_input_error"},
        {Rules::ipTag, "127.0.0.1", "127.0.0.1", ""},
        {Rules::portTag, "", "", "port_input_null_error"},
        {Rules::portTag, "0", "0", "port_input_error"},
        {Rules::portTag, "65535", "65535", ""},
    };
    for (const EndCase& c : cases) {
        const Rules::EndOfEditing end = Rules::endEditing(c.tag, QString::fromLatin1(c.typed));
        EXPECT_EQ(end.text, QLatin1String(c.shown)) << c.tag << " " << c.typed;
        EXPECT_EQ(end.alertKey, QLatin1String(c.alertKey)) << c.tag << " " << c.typed;
    }
}

TEST(CommSettingRules, TheAddressRuleTakesDottedNamesAndIPv4Only) {
    const QString label63 = QString(63, QLatin1Char('a'));
    const QString label64 = QString(64, QLatin1Char('a'));
    // Names of 255 and 256 characters; the hyphen in the last label keeps the second rule out.
    const QString start = QStringList(4, QString(50, QLatin1Char('a'))).join('.') + QStringLiteral(".b-");
    // The start has 4 * 50 letters, 3 dots and the 3 characters ".b-", which makes 206; 49 more
    // give 255, the longest name accepted, and 50 give 256.
    const QString long255 = start + QString(49, QLatin1Char('b'));
    const QString long256 = start + QString(50, QLatin1Char('b'));
    const struct {
        QString address;
        bool valid;
    } cases[] = {
        {QStringLiteral("localhost"), false},
        {QStringLiteral("server.example"), true},
        {QStringLiteral("my-host.example.com"), true},
        {QStringLiteral("127.0.0.1"), true},
        {QStringLiteral("10.1.2.300"), true},
        {QStringLiteral("-bad.example"), false},
        {QStringLiteral("host..example"), false},
        {QStringLiteral("host.example."), false},
        {QStringLiteral("a.b"), true},
        {QStringLiteral(" 127.0.0.1"), false},
        {QStringLiteral("127.0.0.1\n"), false},
        {QStringLiteral("host.ex ample"), false},
        {QString(), false},
        {label63 + QStringLiteral(".example"), true},
        // The second rule has no label limit.
        {label64 + QStringLiteral(".example"), true},
        {label64 + QStringLiteral(".ex-ample"), false},
        {long255, true},
        {long256, false},
        {QString(10000, QLatin1Char('1')), false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Rules::isValidAddress(c.address), c.valid)
            << c.address.size() << " " << c.address.left(80).toStdString();
    // Confirms that the two built names really lie on either side of the limit, so that their rows
    // test what they are meant to.
    ASSERT_EQ(long255.size(), 255);
    ASSERT_EQ(long256.size(), 256);
}

// Leading blanks and trailing text do not matter: " 8000" and "8000x" both read as 8000. "x8000"
// reads as 0 and is out of range, as are numbers too large for an int. An empty text has an alert
// key of its own.
TEST(CommSettingRules, ThePortIsReadTheCWay) {
    const struct {
        const char* port;
        const char* alertKey;
    } cases[] = {
        {"65535", ""},
        {"1", ""},
        {"0", "port_input_error"},
        {"65536", "port_input_error"},
        {"", "port_input_null_error"},
        {"-5", "port_input_error"},
        {" 8000", ""},
        {"8000x", ""},
        {"x8000", "port_input_error"},
        {"99999999999", "port_input_error"},
        {"-99999999999", "port_input_error"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Rules::portError(QString::fromLatin1(c.port)), QLatin1String(c.alertKey)) << c.port;
}

TEST(CommSettingRules, LeavingWritesChangedNumbersAsTypedAndAValidAddressAlways) {
    // The values stand in the order address, port, group, timeout, upload timeout, interval,
    // matching the map below.
    const Rules::InUse inUse{QStringLiteral("10.0.0.1"), 9100, 1, 18, 100, 60};
    const QMap<int, QString> unchanged = {
        {Rules::ipTag, QStringLiteral("10.0.0.1")},       {Rules::portTag, QStringLiteral("9100")},
        {Rules::groupTag, QStringLiteral("1")},           {Rules::timeoutTag, QStringLiteral("18")},
        {Rules::uploadTimeoutTag, QStringLiteral("100")}, {Rules::intervalTag, QStringLiteral("60")}};
    // By default a valid address is written even if it equals the one in use. With whenChanged it
    // is compared like the other fields, so nothing is left to write.
    EXPECT_EQ(Rules::leaveWrites(unchanged, inUse),
              QList<Rules::Write>({{QStringLiteral("TarvoServer_ip"), QStringLiteral("10.0.0.1")}}));
    EXPECT_TRUE(Rules::leaveWrites(unchanged, inUse, Rules::AddressWrite::whenChanged).isEmpty());

    // "018" reads as 18, the timeout in use, and causes no write. The interval is absent from the
    // map and is skipped. "9101x" and "12ab" differ as numbers and are written with their trailing
    // letters.
    const QMap<int, QString> changed = {{Rules::ipTag, QStringLiteral("localhost")},
                                        {Rules::portTag, QStringLiteral("9101x")},
                                        {Rules::groupTag, QStringLiteral("12ab")},
                                        {Rules::timeoutTag, QStringLiteral("018")},
                                        {Rules::uploadTimeoutTag, QStringLiteral("99999999999")}};
    const QList<Rules::Write> expected = {
        {QStringLiteral("TarvoServer_port"), QStringLiteral("9101x")},
        {QStringLiteral("htgroup"), QStringLiteral("12ab")},
        {QStringLiteral("setting_fileupload_timeout"), QStringLiteral("99999999999")}};
    EXPECT_EQ(Rules::leaveWrites(changed, inUse), expected);
    QList<Rules::Write> withAddress = expected;
    // "localhost" fails the address rule and is left out by default, but whenChanged writes it
    // without that check, ahead of the other values.
    withAddress.prepend({QStringLiteral("TarvoServer_ip"), QStringLiteral("localhost")});
    EXPECT_EQ(Rules::leaveWrites(changed, inUse, Rules::AddressWrite::whenChanged), withAddress);

    // The number does not fit an int, yet it differs from 60, so all 10000 digits are written as
    // typed.
    const QString huge(10000, QLatin1Char('7'));
    EXPECT_EQ(Rules::leaveWrites({{Rules::intervalTag, huge}}, inUse),
              QList<Rules::Write>({{QStringLiteral("check_network_time"), huge}}));
}

} // namespace
