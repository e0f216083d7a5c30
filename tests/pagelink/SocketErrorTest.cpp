/*
 * Drives the socket client's failure paths without a server and checks what the user and the
 * shared state see of them. Most tests set flags on Globe, hand a SocketError or answer bytes
 * straight to TCPSocketClient, and then look for a dialog, a posted page or a stored request.
 * Depending on those flags a failure ends in a dialog, a silent stop or an offline page from the
 * batch folder. The fixture replaces the network check and the batch storing with its own
 * functions, which must be set before a failure is raised.
 */
#include "FrameBuilder.h"
#include "PageStreamBuilder.h"

#include "controls/AlertPanel.h"
#include "controls/ErrorDialog.h"
#include "core/DataRoot.h"
#include "core/Globe.h"
#include "core/MessageFile.h"
#include "core/NotificationCenter.h"
#include "core/RWFile.h"
#include "core/Tools.h"
#include "pagelink/SocketErrorHandler.h"
#include "pagelink/StoredPageNames.h"
#include "pagelink/TCPSocketClient.h"
#include "platform/AsyncSocket.h"

#include <QApplication>
#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

#include <cerrno>

namespace {

const SocketError readTimeout{u"AsyncSocketErrorDomain"_qs, SocketError::readTimeout, u"read time-out"_qs};

// Top-level widgets include hidden ones, so only visible panels count as shown to the user.
QList<AlertPanel*> shownDialogs() {
    QList<AlertPanel*> dialogs;
    for (QWidget* widget : QApplication::topLevelWidgets())
        if (auto* dialog = qobject_cast<AlertPanel*>(widget); dialog && dialog->isVisible())
            dialogs.append(dialog);
    return dialogs;
}

class SocketErrors : public testing::Test {
protected:
    void SetUp() override {
        RWFile::getInstance()->copyFile();
        globe.isOnLine = true;
        // The two handler functions return references to replaceable hooks. These versions only
        // count the checks and keep the request bytes, so no test depends on a network or a batch
        // file.
        SocketErrorHandler::networkCheck() = [this] { ++networkChecks; };
        SocketErrorHandler::saveToBatchFile() = [this](const QByteArray& request) {
            stored.append(request);
            return true;
        };
        // Counts page arrivals, which is how a test tells that a page was shown in place of a
        // dialog.
        NotificationCenter::defaultCenter().addObserver(this, globe.CENTER_SOCKET_COMPLETE.get(),
                                                        [this](const Notification&) { ++pages; });
    }
    void TearDown() override { NotificationCenter::defaultCenter().removeObserver(this); }

    // Writes a small decodable page to the folder that Globe's batchPath names at the time of the
    // call. A failed assertion leaves only this helper, not the calling test.
    void writeStoredPage(const QString& name) {
        const QString folder = DataRoot::documentsFolder(u"Batchs"_qs) + u"/"_qs + globe.batchPath.get();
        QDir().mkpath(folder);
        QFile file(folder + u"/"_qs + name);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        XMLEntity header;
        header.bitmap = 1;
        TextEntity text;
        text.value = u"offline"_qs;
        file.write(PageStreamBuilder().header(header).add(text).data());
    }

    Globe& globe = *Globe::getInstall();
    TCPSocketClient& client = *TCPSocketClient::getInstall();
    // Atomic because the check runs on its own thread while the test reads the count.
    std::atomic<int> networkChecks = 0;
    QList<QByteArray> stored;
    int pages = 0;
};

TEST_F(SocketErrors, CodesOfEveryKindOfFailure) {
    // The errno names take the platform's own numbers, while the expected codes are fixed:
    // ECONNREFUSED is 111 on Linux and must still give 61. The bare 50 comes back unchanged.
    const std::pair<SocketError, QString> cases[] = {
        {readTimeout, u"0003"_qs},
        {{u"AsyncSocketErrorDomain"_qs, SocketError::writeTimeout, {}}, u"0001"_qs},
        {{u"NSPOSIXErrorDomain"_qs, ECONNREFUSED, {}}, u"61"_qs},
        {{u"NSPOSIXErrorDomain"_qs, EHOSTUNREACH, {}}, u"65"_qs},
        {{u"NSPOSIXErrorDomain"_qs, ENETUNREACH, {}}, u"51"_qs},
        {{u"NSPOSIXErrorDomain"_qs, ETIMEDOUT, {}}, u"60"_qs},
        {{u"NSPOSIXErrorDomain"_qs, ECONNRESET, {}}, u"54"_qs},
        {{u"NSPOSIXErrorDomain"_qs, 50, {}}, u"50"_qs},
        {{u"NSPOSIXErrorDomain"_qs, EMSGSIZE, {}}, u"40"_qs},
        {{u"NSPOSIXErrorDomain"_qs, EBADMSG, {}}, u"94"_qs},
        // A code of another domain is no time-out even where its number matches one.
        {{u"OtherDomain"_qs, SocketError::readTimeout, {}}, u"2"_qs},
    };
    for (const auto& [error, code] : cases)
        EXPECT_EQ(SocketErrorHandler::errorCodeOf(error), code) << error.domain.toStdString() << error.code;
}

TEST_F(SocketErrors, TitlesComeFromTheMessageStoreFirst) {
    // These fallbacks have to be checked before the store gets its entry for 0003.
    EXPECT_EQ(SocketErrorHandler::titleFor(u"0003"_qs), Tools::getLocalizedString(u"read_timeout_error"_qs));
    EXPECT_EQ(SocketErrorHandler::titleFor(u"0001"_qs), Tools::getLocalizedString(u"write_timeout_error"_qs));
    EXPECT_EQ(SocketErrorHandler::titleFor(u"61"_qs), Tools::getLocalizedString(u"cant_message"_qs));
    // An entry is the code, a colon and the text. It wins from the next lookup on, although 0003
    // was already answered with the localized text.
    MessageFile::getInstance()->writeValueToFile(u"0003:Server slow"_qs);
    EXPECT_EQ(SocketErrorHandler::titleFor(u"0003"_qs), u"Server slow"_qs);
}

TEST_F(SocketErrors, ReadTimeOutOpensTheDialogAndStartsTheNetworkCheck) {
    globe.isOpenCheckNetWork = true;
    // Called directly with a made-up error, so the failure arrives at once and no read has to time
    // out.
    client.socketDidDisconnect(readTimeout);
    const QList<AlertPanel*> dialogs = shownDialogs();
    ASSERT_EQ(dialogs.size(), 1);
    EXPECT_EQ(dialogs[0]->title(), Tools::getLocalizedString(u"read_timeout_error"_qs));
    EXPECT_EQ(dialogs[0]->message(), u"ErrorCode:0003"_qs);
    EXPECT_EQ(dialogs[0]->actionTitles(), (QStringList{Tools::getLocalizedString(u"cant_set"_qs),
                                                       Tools::getLocalizedString(u"cant_retry"_qs)}));
    EXPECT_FALSE(globe.isOnLine);
    EXPECT_TRUE(globe.hasMessage);
    EXPECT_TRUE(globe.isChickingNetWork);
    // The check runs on a thread kept in Globe. Waiting for its end makes the count below final;
    // reading it sooner would race with the thread.
    QThread* check = globe.netWorkCheckThread.get().data();
    ASSERT_TRUE(check);
    EXPECT_TRUE(check->wait(5000));
    EXPECT_EQ(networkChecks, 1);
}

TEST_F(SocketErrors, ConnectionThatCannotStartIsResentThenAsked) {
    globe.ip = QString(); // no connection can even be started
    RWFile::getInstance()->writePropertiesToFile(u"ConnectRetry_count"_qs, u"2"_qs);
    // Two resends are left. Each failed start uses one up, so the count falls from 2 to 0 before
    // the user is asked.
    globe.connectRetry_count = 2;
    // The test runs no event loop of its own, so the resends and the dialog must be finished when
    // this call returns.
    client.sendDataToServer(client.setURL(u"next"_qs));
    EXPECT_EQ(globe.connectRetry_count, 0);
    EXPECT_EQ(client.errorCode, u"50"_qs);
    const QList<AlertPanel*> dialogs = shownDialogs();
    // One dialog for the whole series: the failures that were resent show none.
    ASSERT_EQ(dialogs.size(), 1);
    EXPECT_EQ(dialogs[0]->message(), u"ErrorCode:50"_qs);
    EXPECT_EQ(dialogs[0]->title(), Tools::getLocalizedString(u"cant_message"_qs));
    EXPECT_FALSE(globe.isCommit);
}

// An answer read off the connection goes to the page arrival when it reads, and to the error path
// when it does not.
TEST_F(SocketErrors, ReadAnswerArrivesAndAnUnreadableOneOpensTheDialog) {
    globe.serverByteStringVision = 17;
    XMLEntity header;
    header.bitmap = 1;
    TextEntity text;
    text.value = u"read"_qs;
    struct Case {
        const char* name;
        QByteArray answer;
        int pages;
        QStringList messages;
    };
    // The first answer is a complete page and posts once. The second is a frame whose body cannot
    // be inflated, and it ends in code 94, the same code EBADMSG gets above.
    const Case cases[] = {
        {"a page", buildAnswer(PageStreamBuilder().header(header).add(text).data(), 0), 1, {}},
        {"a broken stream", buildFrame({1, 1, 0x08, "not a zlib stream"}), 0, {u"ErrorCode:94"_qs}},
    };
    for (const Case& c : cases) {
        pages = 0;
        // Bytes left from the case before would otherwise be read as the start of this answer.
        client.reception.clear();
        client.readData1(c.answer);
        EXPECT_EQ(pages, c.pages) << c.name;
        QStringList messages;
        // Closing the dialogs here keeps them out of the next case's list.
        for (AlertPanel* dialog : shownDialogs()) {
            messages.append(dialog->message());
            dialog->close();
        }
        EXPECT_EQ(messages, c.messages) << c.name;
    }
}

TEST_F(SocketErrors, FailedGpsReportIsSilent) {
    globe.isSendGPS = true;
    globe.connectRetry_count = 3;
    client.socketDidDisconnect(readTimeout);
    EXPECT_TRUE(shownDialogs().isEmpty());
    // A failed report does not use up a resend; the count belongs to requests the user waits for.
    EXPECT_EQ(globe.connectRetry_count, 3);
    EXPECT_FALSE(globe.isSendGPS);
    EXPECT_FALSE(globe.isSendingGPSException);
    EXPECT_FALSE(globe.hasMessage) << "no message shows, so none may hold back the stored reports";
}

TEST_F(SocketErrors, CachedPagesWithAutomaticBatchShowTheOfflinePage) {
    // Three things together replace the dialog with a page: a stored batch menu, autoBath set to 1
    // and the batch button being shown.
    writeStoredPage(u"batchmenu.zqk"_qs);
    globe.autoBath = u"1"_qs;
    globe.isShowBatchBT = true;
    client.socketDidDisconnect(readTimeout);
    EXPECT_TRUE(shownDialogs().isEmpty());
    EXPECT_EQ(pages, 1);
    EXPECT_FALSE(globe.hasMessage);
}

TEST_F(SocketErrors, CachedPagesWithTheBatchButtonAskWithKindThree) {
    // A page other than the batch menu is enough for kind 3. With the button switched off the same
    // folder gives kind 1.
    writeStoredPage(u"orders.zqk"_qs);
    globe.isShowBatchBT = true;
    EXPECT_EQ(SocketErrorHandler::dialogKind(), 3);
    globe.isShowBatchBT = false;
    EXPECT_EQ(SocketErrorHandler::dialogKind(), 1);
}

TEST_F(SocketErrors, OfflinePageNamesStayInTheBatchFolder) {
    EXPECT_EQ(StoredPageNames::offlinePageOf(u"file://menu"_qs), u"menu.zqk"_qs);
    EXPECT_EQ(StoredPageNames::offlinePageOf(u"Menu.ZQK"_qs), u"Menu.ZQK"_qs);
    EXPECT_EQ(StoredPageNames::offlinePageOf(u"file://shop/order"_qs), u"shop/order.zqk"_qs);
    // Without the prefix these leave a path that climbs out of the folder and an absolute one;
    // both give no name at all.
    EXPECT_FALSE(StoredPageNames::offlinePageOf(u"file://../../config"_qs));
    EXPECT_FALSE(StoredPageNames::offlinePageOf(u"file:///etc/passwd"_qs));
}

TEST_F(SocketErrors, BatchButtonStoresTheRequestUnlessAPlainJump) {
    writeStoredPage(u"batchmenu.zqk"_qs);
    globe.batchMenuPath = u"batchmenu"_qs;
    client.currentRequestUrl = u"save?qty=3"_qs;
    // A plain jump shows the offline page and stores nothing.
    globe.isJustPageJump = true;
    client.commitBatchJob();
    EXPECT_TRUE(stored.isEmpty());
    EXPECT_EQ(pages, 1);
    // The test does not reset the flag, so the first commit must have used it up; this second one
    // stores the request and starts batching.
    client.commitBatchJob();
    EXPECT_EQ(stored, QList<QByteArray>{"save?qty=3"});
    EXPECT_TRUE(globe.isBatching);
}

TEST_F(SocketErrors, SetJobAsksForTheSettings) {
    int settings = 0;
    NotificationCenter::defaultCenter().addObserver(this, u"SETTING_WINDOW"_qs,
                                                    [&](const Notification&) { ++settings; });
    client.commitSetJob();
    EXPECT_EQ(settings, 1);
    // The request for settings counts as a message on screen, and the commit is over.
    EXPECT_TRUE(globe.hasMessage);
    EXPECT_FALSE(globe.isCommit);
}

} // namespace
