/*
 * Checks the two error alerts that are built from a MessageEntity: their title and error code
 * line, the buttons they offer, and what a press on a button leads to. The fixture empties both
 * configuration keys, shows the window and gathers the names of posted notifications in `posted`.
 * MessageController reports a press through NotificationCenter, while Message hands an index to
 * its AlertViewDelegate. Button order ties the parts together: a key's place in the list is also
 * the place of its notification and the index the delegate receives.
 */
#include "ControlsFixture.h"

#include "controls/AlertViewDelegate.h"
#include "controls/Message.h"
#include "controls/MessageController.h"
#include "core/NotificationCenter.h"
#include "core/Tools.h"
#include "pagelink/MessageEntity.h"

#include <QPushButton>

namespace {

class Messages : public ControlsTest {
protected:
    void SetUp() override {
        ControlsTest::SetUp();
        setConfig(QStringLiteral("F2URLSetting"), QString());
        setConfig(QStringLiteral("Error_F1_key"), QString());
        window.show();
        for (const QString& name : notifications)
            NotificationCenter::defaultCenter().addObserver(
                this, name, [this](const Notification& n) { posted << n.name; });
    }
    // The handlers capture this fixture, and each test has a fixture of its own, so a handler left
    // registered would write into a destroyed object at the next post.
    void TearDown() override { NotificationCenter::defaultCenter().removeObserver(this); }

    static std::shared_ptr<MessageEntity> message(const QString& title, const QString& code) {
        auto entity = std::make_shared<MessageEntity>();
        entity->title = title;
        entity->value = code;
        return entity;
    }

    // Captions are compared in their localized form, so the search does not depend on the
    // language. The result is null when nothing matches, and callers click it directly, so the key
    // must belong to a button the alert really has.
    static QPushButton* buttonTitled(QWidget* alert, const QString& key) {
        for (QPushButton* button : alert->findChildren<QPushButton*>()) {
            if (button->text() == Tools::getLocalizedString(key))
                return button;
        }
        return nullptr;
    }

    static QStringList titles(const QStringList& keys) {
        QStringList texts;
        for (const QString& key : keys)
            texts << Tools::getLocalizedString(key);
        return texts;
    }

    // Kept in the order close, retry, settings, because the action test pairs entry i with the
    // i-th button key.
    const QStringList notifications = {QStringLiteral("tarvo_viewcontroller_msg_close"),
                                       QStringLiteral("tarvo_viewcontroller_msg_retry"),
                                       QStringLiteral("tarvo_viewcontroller_msg_set")};
    QStringList posted;
};

TEST_F(Messages, MessageLineCarriesTheErrorCode) {
    MessageController* alert = MessageController::initMessage(message(QStringLiteral("Parse error"), "0008"));
    EXPECT_EQ(alert->title(), QStringLiteral("Parse error"));
    EXPECT_EQ(alert->message(), QStringLiteral("ErrorCode:0008"));
    // Without a code the whole line stays empty; the "ErrorCode:" prefix does not appear alone.
    EXPECT_EQ(MessageController::initMessage(message(QStringLiteral("Notice"), QString()))->message(),
              QString());
}

TEST_F(Messages, ConfigurationTakesCloseAndSettingsAway) {
    const QString close = QStringLiteral("close"), retry = QStringLiteral("cant_retry"),
                  settings = QStringLiteral("cant_set");
    // "#invalid" in `f2` takes the close button away and in `f1` the settings button, while retry
    // stays in each row. An ordinary address, as in the third row, acts like an empty setting.
    const struct {
        const char* f2;
        const char* f1;
        QStringList keys;
    } cases[] = {
        {"", "", {close, retry, settings}},
        {"#invalid", "", {retry, settings}},
        {"http://x/", "#invalid", {close, retry}},
        {"#invalid", "#invalid", {retry}},
    };
    for (const auto& c : cases) {
        setConfig(QStringLiteral("F2URLSetting"), QString::fromLatin1(c.f2));
        setConfig(QStringLiteral("Error_F1_key"), QString::fromLatin1(c.f1));
        EXPECT_EQ(MessageController::initMessage(message(QStringLiteral("T"), "0005"))->actionTitles(),
                  titles(c.keys))
            << c.f2 << " " << c.f1;
    }
}

TEST_F(Messages, EachActionDismissesThenPostsItsNotification) {
    const QStringList keys = {QStringLiteral("close"), QStringLiteral("cant_retry"),
                              QStringLiteral("cant_set")};
    for (int i = 0; i < keys.size(); ++i) {
        posted.clear();
        // The alert deletes itself some time after the click, and QPointer turns null at that
        // moment, which is what the wait at the end looks for.
        QPointer<MessageController> alert =
            MessageController::initMessage(message(QStringLiteral("T"), "0005"));
        EXPECT_EQ(alert->parentWidget(), &window);
        EXPECT_EQ(alert->geometry(), window.rect());
        // Nothing here calls show(): initMessage has already put the alert over the whole window.
        ASSERT_TRUE(alert->isVisible());
        buttonTitled(alert, keys.at(i))->click();
        EXPECT_EQ(posted, QStringList{notifications.at(i)});
        EXPECT_TRUE(waitUntil([&] { return alert.isNull(); }));
    }
}

class Delegate : public QObject, public AlertViewDelegate {
public:
    void alertView(Message*, int index) override { indexes << index; }
    QList<int> indexes;
};

TEST_F(Messages, AlertViewAlwaysOffersThreeButtonsToItsDelegate) {
    // With these settings a MessageController would offer retry alone; Message has to ignore them.
    setConfig(QStringLiteral("F2URLSetting"), QStringLiteral("#invalid"));
    setConfig(QStringLiteral("Error_F1_key"), QStringLiteral("#invalid"));
    Delegate delegate;
    const QStringList keys = {QStringLiteral("close"), QStringLiteral("cant_retry"),
                              QStringLiteral("cant_set")};
    for (const QString& key : keys) {
        Message* alert = Message::initMessage(message(QStringLiteral("T"), "0006"));
        EXPECT_EQ(alert->actionTitles(), titles(keys));
        EXPECT_EQ(alert->message(), QStringLiteral("ErrorCode:0006"));
        alert->setDelegate(&delegate);
        // Unlike MessageController, this alert is shown by its caller, after the delegate is set.
        alert->show(&window);
        buttonTitled(alert, key)->click();
    }
    EXPECT_EQ(delegate.indexes, (QList<int>{0, 1, 2}));
    EXPECT_TRUE(posted.isEmpty());
}

} // namespace
