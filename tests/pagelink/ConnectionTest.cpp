/*
 * Runs the socket and the request client against real loopback connections, with the test playing
 * the server by hand. One group checks the raw socket: the order of writes, reads, time-outs and
 * refusals. The next sends whole requests through the client and looks at the frames that reach
 * the server and at the Globe flags left behind. Client and server share one thread, so the tests
 * wait by turning the event loop until a condition holds. The last test needs no connection and
 * checks progress texts.
 */
#include "EventWait.h"
#include "FrameBuilder.h"
#include "FrameFakes.h"

#include "core/Globe.h"
#include "pagelink/TCPSocketClient.h"
#include "pagelink/TransferProgress.h"
#include "platform/AsyncSocket.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QFile>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QWidget>

#include <gtest/gtest.h>

#include <cerrno>

namespace {

// A loopback server whose peer socket the test drives by hand.
class LoopbackServer {
public:
    // No port is given, so the system picks a free one and tests can run side by side.
    LoopbackServer() { server.listen(QHostAddress::LocalHost); }
    // Returns null when no connection came in time, so callers check the result. The socket
    // belongs to the server and dies with it.
    QTcpSocket* peer() {
        waitUntil([&] { return server.hasPendingConnections(); });
        return server.nextPendingConnection();
    }
    QTcpServer server;
};

// Records what the socket signals, so that a test can check the order and number of reports as
// well as their content.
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
    // The connection is not up yet. The socket has to keep both writes and send them in the order
    // they were asked for.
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
    // Qt sends what is still pending before it closes, so "tail" arrives ahead of the end of the
    // connection.
    peer->disconnectFromHost();
    socket.readData(5, 0);
    ASSERT_TRUE(waitUntil([&] { return reports.read == "answertail"; }));
    socket.readData(5, 0);
    ASSERT_TRUE(waitUntil([&] { return !reports.errors.isEmpty(); }));
    // The peer closed in an orderly way, yet the read that finds nothing more is reported as
    // ECONNRESET.
    EXPECT_EQ(reports.errors, QList<int>{ECONNRESET});
}

TEST(AsyncSocketTest, FailuresAreReportedOnceWithTheirCodes) {
    LoopbackServer silent;
    AsyncSocket timesOut;
    SocketReports timeoutReports(timesOut);
    ASSERT_TRUE(timesOut.connectToHost(QStringLiteral("127.0.0.1"), silent.server.serverPort()));
    // The server takes the connection but never writes, so this read can only end by its time-out.
    timesOut.readData(1, 0);

    // The inner block closes the server again, which leaves a port number where nobody listens.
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
    // Gives a second report the time to turn up; the lists below must still hold a single code
    // each.
    waitAndSeeNothing(50);
    EXPECT_EQ(timeoutReports.errors, QList<int>{SocketError::readTimeout});
    EXPECT_EQ(refusedReports.errors, QList<int>{ECONNREFUSED});

    AsyncSocket unstartable;
    // An empty host and port 0 are turned down by the return value at once, without waiting for a
    // signal.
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
    // The frames of the request just sent, as the server reads them.
    QList<ReadFrame> framesAtServer() {
        // Bytes may come in pieces, so they are gathered and parsed from the start each time until
        // the last frame has the number of the total and ends with 3. If that does not happen in
        // time, the frames read so far are returned.
        QTcpSocket* peer = server.peer();
        QByteArray bytes;
        waitUntil([&] {
            bytes += peer ? peer->readAll() : QByteArray();
            const QList<ReadFrame> frames = readFrames(bytes);
            return !frames.isEmpty() && frames.last().current == frames.last().total &&
                   frames.last().end == 3;
        });
        return readFrames(bytes);
    }
    // The request goes unanswered: the next one may start.
    void dropRequest() {
        client->close();
        // As long as this flag is up, a new request would be parked instead of sent.
        globe->isCommit = false;
    }

    Globe* globe = Globe::getInstall();
    TCPSocketClient* client = TCPSocketClient::getInstall();
    LoopbackServer server;
};

TEST_F(SenderTest, RequestWhileOneIsInFlightIsParkedAndTheLastOneWins) {
    QWidget loading;
    loading.show();
    globe->mProgress = QPointer<QWidget>(&loading);
    // Stands in for a request in flight; no connection exists in this test.
    globe->isCommit = true;
    client->sendDataToServer(QStringLiteral("shop?_ri=x"));
    client->sendDataToServer(QStringLiteral("stock"));
    // There is room for one parked request, so "stock" replaces the one before it. The progress
    // widget is hidden, and no socket is made.
    EXPECT_EQ(globe->delayRequestUrl.get(), "stock");
    EXPECT_FALSE(loading.isVisible());
    EXPECT_FALSE(client->socket);
    QCoreApplication::processEvents();
    EXPECT_FALSE(server.server.hasPendingConnections());
}

// The page's upload records go behind its own commit and nothing else: a GPS report, a stored record
// or a download going while the page holds them carries none and leaves the photo the commit is to
// send. The commit's resend carries them again.
TEST_F(SenderTest, OnlyThePagesCommitCarriesItsUploadRecords) {
    FakeController page;
    globe->viewController = QPointer<QObject>(&page);
    client->setAllFileUpload(std::make_shared<QList<QByteArray>>(QList<QByteArray>{"IMG1", "IMG2"}));
    // -1 means the hook was not called, which a size could never be.
    qsizetype reported = -1;
    client->hooks.uploadStarted = [&](qsizetype size) { reported = size; };
    QTemporaryDir folder;
    const QString photo = folder.filePath(QStringLiteral("photo.jpg"));
    // Writes the photo anew for each case, because a finished upload deletes it.
    const auto takePhoto = [&] {
        QFile file(photo);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("jpeg");
        globe->uploadFilePath = photo;
    };
    struct Case {
        const char* name;
        // None: the last request sent again.
        std::optional<RequestPurpose> purpose;
        std::optional<int> upload;
        bool withFiles;
    };
    // The order of the rows counts: the resend has no request of its own and repeats the commit in
    // the row above it. Among the commits, the button's value decides, with 0 sending the files
    // and 2 not; an online commit sends them with no value set.
    const Case cases[] = {
        {"a request that is no commit", RequestPurpose::Page, 0, false},
        {"a cache run", RequestPurpose::CacheRun, std::nullopt, false},
        {"a commit that is never stored", RequestPurpose::OnlineCommit, std::nullopt, true},
        {"a commit whose button sends no files", RequestPurpose::Commit, 2, false},
        {"a commit", RequestPurpose::Commit, 0, true},
        {"the commit's resend", std::nullopt, 0, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        takePhoto();
        page.upload = c.upload;
        reported = -1;
        if (c.purpose)
            client->sendDataToServer(QStringLiteral("up?a=1"), *c.purpose);
        else
            client->sendDataToServer();
        const QList<ReadFrame> frames = framesAtServer();
        ASSERT_EQ(frames.size(), 1);
        const QByteArray text = globe->mLastUrl.get().toUtf8();
        // An upload starts with the length of the request text as four bytes, high byte first,
        // followed by the text and the records. A text of 26 bytes gives 1a, padded to 0000001a,
        // hence the bytes 00 00 00 1A.
        const QByteArray upload =
            QByteArray::fromHex(QByteArray::number(text.size(), 16).rightJustified(8, '0')) + text +
            "IMG1IMG2";
        EXPECT_EQ(frames[0].payload, c.withFiles ? upload : text);
        // The frame kind tells the server which layout follows: 3 with files, 1 for plain text.
        EXPECT_EQ(frames[0].kind, c.withFiles ? 3 : 1);
        EXPECT_EQ(client->isFileUpload, c.withFiles);
        EXPECT_EQ(reported, c.withFiles ? upload.size() : -1);
        EXPECT_EQ(QFile::exists(photo), !c.withFiles) << "the photo goes once its upload is written";
        dropRequest();
    }
    // The controller is a local of this test and must not stay registered.
    globe->viewController = QPointer<QObject>();
}

TEST_F(SenderTest, ConnectionThatCannotStartFailsAtOnce) {
    globe->ip = QString();
    client->sendDataToServer(client->setURL(QString()));
    // Checked without turning the event loop: the failure is settled inside the call, so the next
    // request is not parked behind one that never started.
    EXPECT_FALSE(globe->isCommit);
    EXPECT_TRUE(globe->hasMessage);
}

TEST_F(SenderTest, UnansweredRequestEndsWithTheReadTimeOut) {
    client->sendDataToServer(client->setURL(QString()));
    EXPECT_TRUE(globe->isCommit);
    QTcpSocket* peer = server.peer();
    ASSERT_TRUE(peer);
    ASSERT_TRUE(waitUntil([&] { return !globe->isCommit; }));
    EXPECT_TRUE(globe->hasMessage);
    EXPECT_EQ(client->requestID, 1);
    // The number in _ri is the client's requestID, here that of its first request.
    EXPECT_TRUE(globe->mLastUrl.get().endsWith("&_ri=1"));
}

TEST_F(SenderTest, TrickledAnswerEndsWithTheReadTimeOutOfTheWholeAnswer) {
    client->sendDataToServer(client->setURL(QString()));
    QTcpSocket* peer = server.peer();
    ASSERT_TRUE(peer);
    // A header announcing a full frame, then one byte at a time, each well inside the time-out.
    peer->write(QByteArray::fromHex("02110101000101010002"
                                    "01ffff"));
    // Already expired, so the first byte goes out on the first check.
    QDeadlineTimer nextByte(0);
    const bool ended = waitUntil([&] {
        // The client closes its side when the time-out strikes, and writing after that would be
        // pointless.
        if (nextByte.hasExpired() && peer->state() == QAbstractSocket::ConnectedState) {
            peer->write("x");
            // A time-out that began anew with every byte would never run out at this pace, so the
            // test can only end if the limit covers the whole answer.
            nextByte.setRemainingTime(300);
        }
        return !globe->isCommit;
    });
    ASSERT_TRUE(ended);
    EXPECT_TRUE(globe->hasMessage);
    EXPECT_EQ(client->errorCode, u"0003"_qs);
}

TEST(TransferProgressTest, LabelTexts) {
    struct Case {
        QString label;
        const char* expected;
    };
    // Below 1024 the size is shown in bytes. Upload sizes are rounded down, so 3000 gives 2KB,
    // while a single-frame download is rounded up, so 2049 gives 3KB. In the last row 131042 /
    // 1024 is about 127.97, which gives 127 rounded down and 128 rounded up; 140000 would give 136
    // and shows in neither half.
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
