/*
 * Posts the notifications of the error jobs and checks the flags, the alert and the request
 * address they leave behind. The controller's observers answer within the post call. The client,
 * the globe() flags and the stored close address are shared by the tests, so each test sets the
 * state it depends on.
 */
#include "PageAccessFixture.h"

#include "controls/Message.h"
#include "pagelink/MessageEntity.h"
#include "pagelink/TCPSocketClient.h"

#include <QPushButton>

namespace {

class ErrorJobs : public PageAccessTest {
protected:
    void SetUp() override {
        PageAccessTest::SetUp();
        // Follows the base SetUp, whose controller it needs; without these observers the posts
        // would have no effect on it.
        controller->addErrorJobObservers();
        // The client is a single shared object, and an address left by another test would break
        // the checks for an empty one.
        client()->currentRequestUrl.clear();
        arrive({header(), button(QStringLiteral("Go"))});
    }

    static TCPSocketClient* client() { return TCPSocketClient::getInstall(); }
    static void post(const QString& name, std::any object = {}) {
        NotificationCenter::defaultCenter().post(name, std::move(object));
    }

    // Goes into the stored settings and outlives the test.
    static void useCloseUrl(const QString& url) {
        RWFile::getInstance()->writePropertiesToFile(QStringLiteral("F2URLSetting"), url);
    }
};

TEST_F(ErrorJobs, CommitSetJobOpensTheSettings) {
    int settings = 0;
    NotificationCenter::defaultCenter().addObserver(this, QStringLiteral("SETTING_WINDOW"),
                                                    [&](const Notification&) { ++settings; });
    globe()->isCommit = true;
    post(QStringLiteral("tarvo_commit_msg_set"));
    // The callback refers to a local counter, so it must be unregistered before the test returns.
    NotificationCenter::defaultCenter().removeObserver(this);
    EXPECT_EQ(settings, 1);
    EXPECT_TRUE(globe()->hasMessage);
    EXPECT_FALSE(globe()->isCommit);
}

TEST_F(ErrorJobs, CloseWithoutCloseUrlStaysLocal) {
    // An empty address and "#INVALID" both count as having none: the batch flag and the waiting
    // uploads are cleared, but nothing is requested.
    for (const QString& url : {QString(), QStringLiteral("#INVALID")}) {
        useCloseUrl(url);
        // Set anew in each round, as the round before has cleared it.
        globe()->isSendingBatchData = true;
        *client()->allFileUpload = {QByteArray("picture")};
        post(QStringLiteral("tarvo_viewcontroller_msg_close"));
        EXPECT_FALSE(globe()->isSendingBatchData) << url.toStdString();
        EXPECT_TRUE(client()->allFileUpload->isEmpty()) << url.toStdString();
        EXPECT_TRUE(client()->currentRequestUrl.isEmpty()) << url.toStdString();
        EXPECT_FALSE(globe()->mProgress.get()) << url.toStdString();
    }
}

TEST_F(ErrorJobs, BatchErrorReplacesTheNoticeByAMessageAlert) {
    // A usable address is stored on purpose, so the empty request at the end shows that closing
    // the alert sends nothing.
    useCloseUrl(QStringLiteral("closing"));
    auto* notice = new QWidget(controller);
    controller->delayDialog = notice;
    auto message = std::make_shared<MessageEntity>();
    message->title = QStringLiteral("Batch");
    message->value = QStringLiteral("0007");
    post(QStringLiteral("SEND_BATCH_ERROR"), message);
    QCoreApplication::processEvents();
    // The notice is hidden, not deleted, so the pointer can still be read.
    EXPECT_TRUE(notice->isHidden());
    auto* alert = qobject_cast<Message*>(controller->messageAlertView.data());
    ASSERT_TRUE(alert);
    EXPECT_EQ(alert->actionTitles().size(), 3);
    EXPECT_TRUE(controller->isMessageShowed);
    // False while the alert shows; its close choice sets it to true again.
    EXPECT_FALSE(globe()->isFirstRun);

    // The close choice of a message alert never sends the close request.
    globe()->isCommit = true;
    const auto buttons = alert->findChildren<QPushButton*>();
    ASSERT_FALSE(buttons.isEmpty());
    buttons.first()->click();
    EXPECT_FALSE(globe()->isCommit);
    EXPECT_TRUE(globe()->isFirstRun);
    EXPECT_FALSE(controller->isMessageShowed);
    EXPECT_TRUE(client()->currentRequestUrl.isEmpty());
}

} // namespace
