#include "core/LaunchParams.h"
#include "app/AppDelegate.h"
#include "core/Globe.h"
#include "core/PlistCodec.h"
#include "core/RWFile.h"
#include "core/Tools.h"

#include "EventWait.h"
#include "FileFixtures.h"
#include "FileSizeLimit.h"

#include <QLabel>
#include <QWidget>

#include <gtest/gtest.h>

#include <ostream>

namespace {

// An empty optional means that the link had no such item or that its value was refused; the parser
// does not tell the two apart.
struct UrlCase {
    const char* name;
    const char* url;
    std::optional<QString> ip;
    std::optional<int> port;
    std::optional<int> group;
    std::optional<QString> ui;
    std::optional<QString> code;
};

// The test library finds this by the argument's type and prints the case's name in its messages
// instead of the raw bytes of the struct.
void PrintTo(const UrlCase& c, std::ostream* os) {
    *os << c.name;
}

class LaunchUrl : public ::testing::TestWithParam<UrlCase> {};

// All five values are compared in each case, so an item that is refused must not leak into another
// one.
TEST_P(LaunchUrl, TakesTheGoodValuesAndRefusesTheRest) {
    const UrlCase& c = GetParam();
    const LaunchParams params = LaunchParams::parse(QString::fromUtf8(c.url));
    EXPECT_EQ(params.ip, c.ip);
    EXPECT_EQ(params.port, c.port);
    EXPECT_EQ(params.group, c.group);
    EXPECT_EQ(params.ui, c.ui);
    EXPECT_EQ(params.code, c.code);
}

// A path, query or fragment after the items is cut off, so GROUP=0/path?x=1#f gives group 0. Ports
// run from 1 to 65535, which is why 0 and 65536 are both refused. Numbers must be digits only:
// 80a, a leading blank and 1e3 fail. The group 1234567890 would fit an int and is refused all the
// same. For a repeated key the later good value counts.
INSTANTIATE_TEST_SUITE_P(
    Urls, LaunchUrl,
    ::testing::Values(
        UrlCase{"AllKeys", "tarvo://IP=192.168.1.20&PORT=9100&GROUP=3&UI=0A1B2C3D&CODE=UTF-8", "192.168.1.20",
                9100, 3, "0A1B2C3D", "UTF-8"},
        UrlCase{
            "KeysInAnyCase", "tarvo://ip=10.0.0.5&port=9000&code=ms932", "10.0.0.5", 9000, {}, {}, "ms932"},
        UrlCase{"ItemWithoutEqualsIgnored", "tarvo://GROUP&PORT=1", {}, 1, {}, {}, {}},
        UrlCase{"HostNameAndPathCut",
                "tarvo://IP=server.example&GROUP=0/path?x=1#f",
                "server.example",
                {},
                0,
                {},
                {}},
        UrlCase{"LaterItemWins", "tarvo://PORT=1&PORT=2", {}, 2, {}, {}, {}},
        UrlCase{"UnknownKeysAndEmptyHost", "tarvo://&&X=1&=2", {}, {}, {}, {}, {}},
        UrlCase{"EmptyUiLeftAlone", "tarvo://UI=", {}, {}, {}, {}, {}},
        UrlCase{"PortOutOfRange", "tarvo://PORT=0&PORT=65536", {}, {}, {}, {}, {}},
        UrlCase{
            "PortNotANumber", "tarvo://PORT=-1&PORT=80a&PORT= 80&PORT=99999999999999", {}, {}, {}, {}, {}},
        UrlCase{"GroupNotANumber", "tarvo://GROUP=1e3&GROUP=-2", {}, {}, {}, {}, {}},
        UrlCase{"UnknownCodePage", "tarvo://CODE=EBCDIC&CODE=", {}, {}, {}, {}, {}},
        UrlCase{"HostileAddress", "tarvo://IP=..%2F..&IP=a b&IP=-x.com&IP=", {}, {}, {}, {}, {}},
        UrlCase{"HostileUi", "tarvo://UI=a b&UI=x%26_si%3D1&UI=\x01\x02", {}, {}, {}, {}, {}},
        UrlCase{
            "LongValues",
            "tarvo://UI=AAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAA&GROUP=1234567890",
            {},
            {},
            {},
            {},
            {}}),
    [](const ::testing::TestParamInfo<UrlCase>& info) { return std::string(info.param.name); });

TEST(LaunchUrl, TheFirstArgumentInTheSchemeIsTheOpeningUrl) {
    // The scheme is matched in any case, and the argument comes back as it was written. Of the two
    // that match, the first is taken.
    EXPECT_EQ(LaunchParams::launchUrl({"Tarvo", "-x", "TARVO://IP=1.2.3.4", "tarvo://PORT=1"}),
              "TARVO://IP=1.2.3.4");
    EXPECT_EQ(LaunchParams::launchUrl({"Tarvo", "http://IP=1.2.3.4"}), std::nullopt);
}

TEST(LaunchUrl, AppliedValuesReachGlobeAndTheConfiguration) {
    RWFile* store = RWFile::getInstance();
    store->copyFile();
    AppDelegate delegate;
    // The link ends with a port that is refused. It must not undo the good port=9000 before it.
    delegate.setParamsFromUrlScheme("tarvo://ip=10.0.0.5&port=9000&group=7&code=ms932&ui=T1&PORT=x");

    Globe* globe = Globe::getInstall();
    EXPECT_EQ(globe->ip.get(), "10.0.0.5");
    EXPECT_EQ(globe->port, 9000);
    EXPECT_EQ(globe->gi, 7);
    // Globe keeps the code page as the link spells it, while the configuration below gets it in
    // capitals, MS932. The number 932 is derived from it.
    EXPECT_EQ(globe->code.get(), "ms932");
    EXPECT_EQ(globe->commication_language.get(), "ms932");
    EXPECT_EQ(globe->cp.get(), "932");
    EXPECT_EQ(globe->ui.get(), "T1");
    EXPECT_EQ(Tools::getUUIDFromKeyChain(), "T1");
    EXPECT_EQ(store->readSiglePropertiesFromFile("TarvoServer_ip").toString(), "10.0.0.5");
    EXPECT_EQ(store->readSiglePropertiesFromFile("TarvoServer_port").toString(), "9000");
    EXPECT_EQ(store->readSiglePropertiesFromFile("htgroup").toString(), "7");
    EXPECT_EQ(store->readSiglePropertiesFromFile("content_code").toString(), "MS932");
}

TEST(LaunchUrl, RefusedValuesChangeNothing) {
    RWFile* store = RWFile::getInstance();
    store->copyFile();
    AppDelegate delegate;
    // Each value breaks its rule: an underscore in the address, a port above 65535, a group that
    // is no number and an unknown code page. The configuration must still hold what copyFile put
    // there.
    delegate.setParamsFromUrlScheme("tarvo://IP=a_b&PORT=70000&GROUP=x&CODE=none");

    EXPECT_EQ(store->readSiglePropertiesFromFile("TarvoServer_ip").toString(), "127.0.0.1");
    EXPECT_EQ(store->readSiglePropertiesFromFile("TarvoServer_port").toString(), "9100");
    EXPECT_EQ(store->readSiglePropertiesFromFile("content_code").toString(), "UTF-8");
    // Nothing has loaded the stored settings into Globe in this test, so an address there could
    // only have come from the refused link.
    EXPECT_FALSE(Globe::getInstall()->ip.present());
}

// A URL opened while the terminal runs is applied like the launch URL; none is answered false.
TEST(LaunchUrl, OpenedWhileRunningIsAppliedLikeTheLaunchUrl) {
    RWFile* store = RWFile::getInstance();
    store->copyFile();
    AppDelegate delegate;
    // A null URL is answered with false, and the stored port shows that nothing was applied.
    EXPECT_FALSE(delegate.applicationHandleOpenURL(nullptr, QString()));
    EXPECT_EQ(store->readSiglePropertiesFromFile("TarvoServer_port").toString(), "9100");

    EXPECT_TRUE(
        delegate.applicationHandleOpenURL(nullptr, QStringLiteral("tarvo://IP=10.0.0.9&PORT=9200&GROUP=3")));
    Globe* globe = Globe::getInstall();
    EXPECT_EQ(globe->ip.get(), "10.0.0.9");
    EXPECT_EQ(globe->port, 9200);
    EXPECT_EQ(globe->gi, 3);
    EXPECT_EQ(store->readSiglePropertiesFromFile("TarvoServer_ip").toString(), "10.0.0.9");
    EXPECT_EQ(store->readSiglePropertiesFromFile("TarvoServer_port").toString(), "9200");
    EXPECT_EQ(store->readSiglePropertiesFromFile("htgroup").toString(), "3");
}

// A link whose values the disk refuses changes nothing the terminal uses: what it sends with is
// what is stored, as after a restart.
TEST(LaunchUrl, ValuesTheDiskRefusesAreNotUsed) {
    RWFile* store = RWFile::getInstance();
    store->copyFile();
    // Loads the stored settings into Globe first, so that there are known values to compare with
    // after the failed link.
    AppDelegate::readServerSettings();
    const QByteArray stored = readFileBytes(documentsFile("config.plist"));
    AppDelegate delegate;
    {
        // With a limit of zero not even one byte can be written, so no part of the link can be
        // stored.
        const FileSizeLimit fullDisk(0);
        // The answer is true although nothing is kept: it says that there was a link to handle,
        // not that its values were stored.
        EXPECT_TRUE(delegate.applicationHandleOpenURL(
            nullptr, QStringLiteral("tarvo://IP=10.0.0.9&PORT=9200&GROUP=3&CODE=ms932&UI=T9")));
    }
    Globe* globe = Globe::getInstall();
    EXPECT_EQ(globe->ip.get(), "127.0.0.1");
    EXPECT_EQ(globe->port, 9100);
    EXPECT_EQ(globe->gi, 1);
    EXPECT_EQ(globe->code.get(), "UTF-8");
    // 65001 is the code page number of UTF-8. A link applied by half would show 932 here.
    EXPECT_EQ(globe->cp.get(), "65001");
    // The id in use before is not set by this test, so it only has to differ from the link's.
    EXPECT_NE(globe->ui.get(), "T9");
    // Compared byte for byte, so a truncated or half-written configuration would be noticed as
    // well.
    EXPECT_EQ(readFileBytes(documentsFile("config.plist")), stored);
}

// The operator of the running terminal a link is handed to learns that it was not kept.
TEST(LaunchUrl, ALinkTheDiskRefusesIsToldAsNotKept) {
    RWFile::getInstance()->copyFile();
    QWidget window;
    window.resize(375, 667);
    // The notice is looked for inside this window, so Globe has to know it before the link is
    // handled.
    Globe::getInstall()->window = &window;
    window.show();
    AppDelegate delegate;
    {
        const FileSizeLimit fullDisk(0);
        EXPECT_TRUE(delegate.applicationHandleOpenURL(nullptr, QStringLiteral("tarvo://PORT=9200")));
    }
    const QString notice = Tools::getLocalizedString(QStringLiteral("link_not_kept"));
    // The notice may come up only after some events have been handled. The labels are collected
    // anew in each round, because one created in the meantime would be missing from an older list.
    EXPECT_TRUE(waitUntil([&] {
        const QList<QLabel*> labels = window.findChildren<QLabel*>();
        return std::any_of(labels.begin(), labels.end(), [&](const QLabel* label) {
            return label->text() == notice && label->isVisible();
        });
    }));
}

} // namespace
