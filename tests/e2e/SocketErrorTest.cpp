/*
 * Drives the process-wide socket client against a page server that stays silent, is stopped or
 * breaks off its answer, and checks the dialog, the error code and the resent requests. Each test
 * calls startServer, which points Globe at the server, and then requestUntilDialog, which sends
 * one request and waits for a visible AlertPanel. What reached the server is read back from its
 * request log. Globe, RWFile and the client are shared by the tests, so startServer sets the
 * address, timeout and retry count again on each call.
 */
#include "LogCapture.h"
#include "PageServerProcess.h"
#include "PageStreamBuilder.h"

#include "controls/AlertPanel.h"
#include "core/Globe.h"
#include "core/NotificationCenter.h"
#include "core/RWFile.h"
#include "core/Tools.h"
#include "pagelink/TCPSocketClient.h"

#include <QApplication>
#include <QFile>
#include <QPushButton>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

AlertPanel* shownDialog() {
    // Panels that exist but are hidden are passed over; with none visible the result is null.
    for (QWidget* widget : QApplication::topLevelWidgets())
        if (auto* dialog = qobject_cast<AlertPanel*>(widget); dialog && dialog->isVisible())
            return dialog;
    return nullptr;
}

bool press(AlertPanel* dialog, const QString& title) {
    for (QPushButton* button : dialog->findChildren<QPushButton*>())
        if (button->text() == title) {
            // The click may close the dialog, so the search ends here and no further button is
            // looked at.
            button->click();
            return true;
        }
    return false;
}

QJsonObject withoutRequestNumbering(QJsonObject keys) {
    // A resend carries the failed try's code in _ec. With that key taken out of both copies, the
    // rest of two requests can be compared as a whole.
    keys.remove(u"_ec"_qs);
    return keys;
}

// The server link against a page server that fails in the ways a real one does.
class SocketErrorTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(pages.isValid());
        QFile index(pages.filePath(u"index"_qs));
        ASSERT_TRUE(index.open(QIODevice::WriteOnly));
        XMLEntity header;
        header.bitmap = 1;
        TextEntity text;
        text.value = u"first"_qs;
        index.write(PageStreamBuilder().header(header).add(text).data());
        // Closing flushes the page to disk before the server is started on this folder.
        index.close();
        RWFile::getInstance()->copyFile();
        // The page controller's side of the retry button.
        NotificationCenter::defaultCenter().addObserver(
            this, u"tarvo_commit_msg_retry"_qs, [](const Notification&) { client().commitRetryJob(); });
    }
    // The notification center outlives the fixture, so the observer registered under this address
    // has to go with it.
    void TearDown() override { NotificationCenter::defaultCenter().removeObserver(this); }

    static TCPSocketClient& client() { return *TCPSocketClient::getInstall(); }

    void startServer(const QStringList& options, int retries = 0) {
        ASSERT_TRUE(server.start(pages.path(), options));
        Globe* globe = Globe::getInstall();
        globe->ip = u"127.0.0.1"_qs;
        // The port is read only after the server has started.
        globe->port = server.port();
        globe->timeout = 1;
        // The retry count goes both to the property file and to Globe, so the two agree.
        RWFile::getInstance()->writePropertiesToFile(u"ConnectRetry_count"_qs, QString::number(retries));
        globe->connectRetry_count = retries;
    }

    AlertPanel* requestUntilDialog() {
        client().sendDataToServer(client().setURL(QString()));
        waitUntil([] { return shownDialog() != nullptr; });
        // The result of the wait is not used: if no dialog came in time this returns null, which
        // callers must check.
        return shownDialog();
    }

    QTemporaryDir pages;
    PageServerProcess server;
};

TEST_F(SocketErrorTest, ServerThatNeverAnswersTimesOutAndRetryResendsTheRequest) {
    startServer({u"--no-answer"_qs});
    AlertPanel* dialog = requestUntilDialog();
    ASSERT_TRUE(dialog);
    EXPECT_EQ(dialog->title(), Tools::getLocalizedString(u"read_timeout_error"_qs));
    EXPECT_EQ(dialog->message(), u"ErrorCode:0003"_qs);
    EXPECT_EQ(dialog->actionTitles(), (QStringList{Tools::getLocalizedString(u"cant_set"_qs),
                                                   Tools::getLocalizedString(u"cant_retry"_qs)}));
    EXPECT_FALSE(Globe::getInstall()->isOnLine);

    ASSERT_TRUE(press(dialog, Tools::getLocalizedString(u"cant_retry"_qs)));
    ASSERT_TRUE(waitUntil([&] { return server.requests().size() == 2; }));
    const QList<QJsonObject> log = server.requests();
    const QJsonObject first = log[0]["keys"].toObject();
    const QJsonObject again = log[1]["keys"].toObject();
    EXPECT_EQ(again["_ec"].toString(), u"0003"_qs);
    // Apart from _ec the resend must repeat each key of the first request, _ri included.
    EXPECT_EQ(withoutRequestNumbering(first), withoutRequestNumbering(again));
    EXPECT_EQ(log[0]["flags"], log[1]["flags"]);
    EXPECT_TRUE(waitUntil([] { return shownDialog() != nullptr; }));
}

TEST_F(SocketErrorTest, ResendsComeBeforeTheDialog) {
    startServer({u"--no-answer"_qs}, 2);
    ASSERT_TRUE(requestUntilDialog());
    const QList<QJsonObject> log = server.requests();
    // One first request and two resends make three log entries, all sent before the dialog
    // appeared.
    ASSERT_EQ(log.size(), 3);
    for (int i : {1, 2}) {
        EXPECT_TRUE(log[i]["request"].toString().endsWith(u"&_ec=0003"_qs))
            << log[i]["request"].toString().toStdString();
        EXPECT_EQ(log[i]["keys"].toObject()["_ri"], log[0]["keys"].toObject()["_ri"]);
    }
    EXPECT_EQ(Globe::getInstall()->connectRetry_count, 0);
}

TEST_F(SocketErrorTest, RefusedConnectionShowsTheErrorNumber) {
    startServer({});
    // Globe keeps this port after the server stops, so the request goes to a port the server has
    // left.
    const int port = server.port();
    server.stop();
    // The capture starts before the request so that its failure line is counted; with no retries
    // there is one such line.
    const LogCapture log("tarvo.pagelink");
    AlertPanel* dialog = requestUntilDialog();
    ASSERT_TRUE(dialog);
    EXPECT_EQ(dialog->title(), Tools::getLocalizedString(u"cant_message"_qs));
    EXPECT_EQ(dialog->message(), u"ErrorCode:61"_qs);
    // The log names where the terminal tried to connect.
    EXPECT_EQ(log.count(QStringLiteral("request to 127.0.0.1:%1 failed").arg(port)), 1)
        << log.lines().join('\n').toStdString();
}

TEST_F(SocketErrorTest, AnswerCutOffMidwayIsAFailure) {
    startServer({u"--close-mid-answer"_qs});
    AlertPanel* dialog = requestUntilDialog();
    ASSERT_TRUE(dialog);
    EXPECT_EQ(dialog->message(), u"ErrorCode:54"_qs);
    EXPECT_TRUE(Globe::getInstall()->hasMessage);
    EXPECT_FALSE(Globe::getInstall()->isCommit);
}

} // namespace
