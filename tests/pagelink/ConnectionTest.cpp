#include "core/Globe.h"
#include "pagelink/TCPSocketClient.h"
#include "pagelink/TransferProgress.h"
#include "platform/AsyncSocket.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QTcpServer>
#include <QTcpSocket>
#include <QThread>
#include <QWidget>

#include <gtest/gtest.h>

#include <cerrno>
#include <functional>

namespace {

bool waitUntil(const std::function<bool()>& condition, int milliseconds = 5000) {
    const QDeadlineTimer deadline(milliseconds);
    while (!condition()) {
        if (deadline.hasExpired())
            return false;
        QCoreApplication::processEvents();
        QThread::msleep(1);
    }
    return true;
}

// A loopback server whose peer socket the test drives by hand.
class LoopbackServer {
public:
    LoopbackServer() { server.listen(QHostAddress::LocalHost); }
    QTcpSocket* peer() {
        waitUntil([&] { return server.hasPendingConnections(); });
        return server.nextPendingConnection();
    }
    QTcpServer server;
};

struct SocketReports {
    explicit SocketReports(AsyncSocket& socket) {
        QObject::connect(&socket, &AsyncSocket::didReadData,
                         [this](const QByteArray& d, long) { read += d; });
        QObject::connect(&socket, &AsyncSocket::didWriteData, [this](qint64 n, long) { writes.append(n); });
        QObject::connect(&socket, &AsyncSocket::didDisconnect,
                         [this](const SocketError& e) { errors.append(e.code); });
    }
    QByteArray read;
    QList<qint64> writes;
    QList<int> errors;
};

TEST(AsyncSocketTest, WritesAskedForWhileConnectingGoOutInOrderAndDataComesBack) {
    LoopbackServer server;
    AsyncSocket socket;
    SocketReports reports(socket);
    ASSERT_TRUE(socket.connectToHost(QStringLiteral("127.0.0.1"), server.server.serverPort()));
    socket.writeData("first ", 5, 0);
    socket.writeData("second", 5, 0);
    QTcpSocket* peer = server.peer();
    ASSERT_TRUE(peer);
    ASSERT_TRUE(waitUntil([&] { return reports.writes.size() == 2; }));
    EXPECT_EQ(reports.writes, (QList<qint64>{6, 6}));
    ASSERT_TRUE(waitUntil([&] { return peer->bytesAvailable() == 12 || peer->waitForReadyRead(10); }));
    EXPECT_EQ(peer->readAll(), "first second");

    peer->write("answer");
    peer->flush();
    socket.readData(5, 0);
    ASSERT_TRUE(waitUntil([&] { return reports.read == "answer"; }));

    // The peer closes before the rest: what came is read, then the next read fails.
    peer->write("tail");
    peer->disconnectFromHost();
    socket.readData(5, 0);
    ASSERT_TRUE(waitUntil([&] { return reports.read == "answertail"; }));
    socket.readData(5, 0);
    ASSERT_TRUE(waitUntil([&] { return !reports.errors.isEmpty(); }));
    EXPECT_EQ(reports.errors, QList<int>{ECONNRESET});
}

TEST(AsyncSocketTest, FailuresAreReportedOnceWithTheirCodes) {
    LoopbackServer silent;
    AsyncSocket timesOut;
    SocketReports timeoutReports(timesOut);
    ASSERT_TRUE(timesOut.connectToHost(QStringLiteral("127.0.0.1"), silent.server.serverPort()));
    timesOut.readData(1, 0);

    quint16 closedPort = 0;
    {
        QTcpServer closed;
        closed.listen(QHostAddress::LocalHost);
        closedPort = closed.serverPort();
    }
    AsyncSocket refused;
    SocketReports refusedReports(refused);
    ASSERT_TRUE(refused.connectToHost(QStringLiteral("127.0.0.1"), closedPort));

    ASSERT_TRUE(
        waitUntil([&] { return !timeoutReports.errors.isEmpty() && !refusedReports.errors.isEmpty(); }));
    QThread::msleep(50);
    QCoreApplication::processEvents();
    EXPECT_EQ(timeoutReports.errors, QList<int>{SocketError::readTimeout});
    EXPECT_EQ(refusedReports.errors, QList<int>{ECONNREFUSED});

    AsyncSocket unstartable;
    EXPECT_FALSE(unstartable.connectToHost(QString(), 9100));
    EXPECT_FALSE(unstartable.connectToHost(QStringLiteral("127.0.0.1"), 0));
}

class SenderTest : public ::testing::Test {
protected:
    void SetUp() override {
        globe->ip = QStringLiteral("127.0.0.1");
        globe->port = server.server.serverPort();
        globe->timeout = 1;
    }
    Globe* globe = Globe::getInstall();
    TCPSocketClient* client = TCPSocketClient::getInstall();
    LoopbackServer server;
};

TEST_F(SenderTest, RequestWhileOneIsInFlightIsParkedAndTheLastOneWins) {
    QWidget loading;
    loading.show();
    globe->mProgress = QPointer<QWidget>(&loading);
    globe->isCommit = true;
    client->sendDataToServer(QStringLiteral("shop?_ri=x"));
    client->sendDataToServer(QStringLiteral("stock"));
    EXPECT_EQ(globe->delayRequestUrl.get(), "stock");
    EXPECT_FALSE(loading.isVisible());
    EXPECT_FALSE(client->socket);
    QCoreApplication::processEvents();
    EXPECT_FALSE(server.server.hasPendingConnections());
}

TEST_F(SenderTest, ConnectionThatCannotStartFailsAtOnce) {
    globe->ip = QString();
    client->sendDataToServer(client->setURL(QString()));
    EXPECT_FALSE(globe->isCommit);
    EXPECT_TRUE(globe->hasMessage);
}

TEST_F(SenderTest, UnansweredRequestEndsWithTheReadTimeOut) {
    client->sendDataToServer(client->setURL(QString()));
    EXPECT_TRUE(globe->isCommit);
    QTcpSocket* peer = server.peer();
    ASSERT_TRUE(peer);
    ASSERT_TRUE(waitUntil([&] { return !globe->isCommit; }, 4000));
    EXPECT_TRUE(globe->hasMessage);
    EXPECT_EQ(client->requestID, 1);
    EXPECT_TRUE(globe->mLastUrl.get().endsWith("&_ri=1"));
}

TEST_F(SenderTest, TrickledAnswerEndsWithTheReadTimeOutOfTheWholeAnswer) {
    client->sendDataToServer(client->setURL(QString()));
    QTcpSocket* peer = server.peer();
    ASSERT_TRUE(peer);
    // A header announcing a full frame, then one byte at a time, each well inside the time-out.
    peer->write(QByteArray::fromHex("02110101000101010002"
                                    "01ffff"));
    QDeadlineTimer nextByte(0);
    const bool ended = waitUntil(
        [&] {
            if (nextByte.hasExpired() && peer->state() == QAbstractSocket::ConnectedState) {
                peer->write("x");
                nextByte.setRemainingTime(300);
            }
            return !globe->isCommit;
        },
        4000);
    ASSERT_TRUE(ended);
    EXPECT_TRUE(globe->hasMessage);
    EXPECT_EQ(client->errorCode, u"0003"_qs);
}

TEST(TransferProgressTest, LabelTexts) {
    struct Case {
        QString label;
        const char* expected;
    };
    const Case cases[] = {
        {TransferProgress::uploadLabel(3000, 3000), "2KB/2KB"},
        {TransferProgress::uploadLabel(1024, 3000), "1KB/2KB"},
        {TransferProgress::uploadLabel(500, 500), "500B/500B"},
        {TransferProgress::singleFrameDownloadLabel(2048), "2KB/2KB"},
        {TransferProgress::singleFrameDownloadLabel(2049), "3KB/3KB"},
        {TransferProgress::singleFrameDownloadLabel(300), "300B/300B"},
        {TransferProgress::downloadLabel(140000, 131042), "127KB/128KB"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.label, c.expected);
}

} // namespace
