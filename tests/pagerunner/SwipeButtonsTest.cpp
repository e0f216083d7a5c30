/*
 * Checks how a swipe finds the button it presses. The first test covers SwipeKey::transitionFor
 * alone, which turns a button's key and a direction into a code or into nothing. The fixture tests
 * then put keyed buttons on a page, swipe the controller, and read the request URL left in the
 * socket client to see which button was pressed.
 */
#include "PageAccessFixture.h"

#include "pagerunner/SwipeKey.h"

namespace {

TEST(SwipeKey, TheKeyWordInAnyCaseBeforeAColonCounts) {
    const struct {
        const char* key;
        bool toLeft;
        const char* code; // null: not a swipe key for the direction
    } cases[] = {
        {"LJUMP:1", true, "1"}, {"ljump:x:1", true, "1"},  {"RJUMP:0", false, "0"},
        {"RJump:", false, ""},  {"LJUMP", true, nullptr},  {"LJUMP:1", false, nullptr},
        {"", true, nullptr},    {"JUMP:1", true, nullptr},
    };
    for (const auto& c : cases) {
        const std::optional<QString> code = SwipeKey::transitionFor(QString::fromLatin1(c.key), c.toLeft);
        // An empty code and no code differ: "RJump:" is a swipe key with an empty code, while
        // "LJUMP" without its colon is no swipe key.
        if (c.code)
            EXPECT_EQ(code, QString::fromLatin1(c.code)) << c.key;
        else
            EXPECT_FALSE(code) << c.key;
    }
}

class SwipeButtons : public PageAccessTest {
protected:
    static std::shared_ptr<ButtonEntity> keyed(const QString& url, const QString& key) {
        auto e = button(url, 1, url);
        e->keyVal = key;
        return e;
    }
    static QString sent() { return TCPSocketClient::getInstall()->currentRequestUrl; }
    void SetUp() override {
        PageAccessTest::SetUp();
        // The socket client is shared, so a URL left there would be taken for this test's request.
        TCPSocketClient::getInstall()->currentRequestUrl.clear();
    }
};

TEST_F(SwipeButtons, ASwipePressesTheLastButtonKeyedForItsDirection) {
    // Both "first" and "later" match a left swipe and the later one wins; "bare" comes last but
    // lacks the colon, so it does not count.
    arrive({header(), keyed(QStringLiteral("first"), QStringLiteral("LJUMP:1")),
            keyed(QStringLiteral("right"), QStringLiteral("RJUMP:0")),
            keyed(QStringLiteral("later"), QStringLiteral("ljump:1")),
            keyed(QStringLiteral("bare"), QStringLiteral("LJUMP"))});
    controller->swipeGesture(true);
    EXPECT_TRUE(sent().startsWith(QStringLiteral("later?"))) << sent().toStdString();
    globe()->isCommit = false;
    controller->swipeGesture(false);
    EXPECT_TRUE(sent().startsWith(QStringLiteral("right?"))) << sent().toStdString();
}

TEST_F(SwipeButtons, APageWithoutSwipeKeysIgnoresSwipes) {
    arrive({header(), keyed(QStringLiteral("plain"), QString())});
    controller->swipeGesture(true);
    controller->swipeGesture(false);
    EXPECT_TRUE(sent().isEmpty());
}

} // namespace
