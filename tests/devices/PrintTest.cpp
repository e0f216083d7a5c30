/*
 * Checks the helpers of Print with tables of inputs, then runs whole print jobs over real loopback
 * sockets against a fake printer. A job takes its target, data and url from a PrintEntity and ends
 * in a code, which goes with the url to the result sink or, for a script's print, to a callback.
 * Client and fake printer share one thread and its event loop, so a test has to wait with
 * waitUntil; a blocking wait would keep the printer from ever answering.
 */
#include "devices/Print.h"
#include "core/Globe.h"
#include "pagelink/PrintEntity.h"

#include "EventWait.h"

#include <QTcpServer>
#include <QTcpSocket>

#include <gtest/gtest.h>

namespace {

TEST(PrintTargetTest, HostPortAndTwoColons) {
    struct Case {
        QString target;
        QString host;
        int port;
    };
    // Without a colon the port is 8000. After a colon the leading digits count, so "91x" gives 91
    // and nothing gives 0. A second colon voids the host and leaves the port at 8000.
    const Case cases[] = {
        {"192.168.1.20", "192.168.1.20", 8000},
        {"printer.local:9100", "printer.local", 9100},
        {"10.0.0.1:", "10.0.0.1", 0},
        {"10.0.0.1:91x", "10.0.0.1", 91},
        {"host:1:2", "", 8000},
        {"", "", 8000},
    };
    for (const Case& c : cases) {
        const PrintTarget target = Print::parseHost(c.target);
        EXPECT_EQ(target.host, c.host) << c.target.toStdString();
        EXPECT_EQ(target.port, c.port) << c.target.toStdString();
    }
}

TEST(PrintDataTest, TokensBecomeTheirBytesAndAnythingElseStays) {
    struct Case {
        QByteArray value;
        QByteArray data;
    };
    // The lengths are given because data may hold a zero byte, at which a plain literal would end.
    // Tokens are matched exactly, case and spaces included, and in "[[LF]]" only the inner token
    // is replaced while the outer brackets stay.
    const Case cases[] = {
        {"[ESC]@[LF]", QByteArray("\x1b@\x0a", 3)},
        {"[GS]V", QByteArray("\x1dV", 2)},
        {"a[NUL]b", QByteArray("a\0b", 3)},
        {"[esc]", "[esc]"},
        {"x[LF", "x[LF"},
        {"[[LF]]", QByteArray("[\x0a]", 3)},
        {"[ ESC]", "[ ESC]"},
        {"", ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Print::convert(c.value), c.data) << c.value.toStdString();
}

TEST(PrintReplyTest, CodeIsTheLeadingDigitsOfBytesTwoAndThree) {
    struct Case {
        QByteArray reply;
        int code;
    };
    // Positions count from zero, so "xx42yy" gives 42. Reading stops at the first character that
    // is not a digit, and a reply with no digit there or too short to have one gives 0.
    const Case cases[] = {
        {"xx05", 5}, {"xx00", 0}, {"xx42yy", 42}, {"xx7a", 7}, {"xxa7", 0}, {"xx-5", 0}, {"x", 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Print::replyCode(c.reply), c.code) << c.reply.toStdString();
}

TEST(PrintResultUrlTest, ResultFollowsAQuestionMarkOrAnAmpersand) {
    struct Case {
        QString url;
        int result;
        QString request;
    };
    // A url that already has a question mark gets an ampersand, even directly after it: "a?"
    // becomes "a?&_pr=12".
    const Case cases[] = {
        {"printed", 0, "printed?_pr=0"},
        {"printed?job=7", -4, "printed?job=7&_pr=-4"},
        {"a?", 12, "a?&_pr=12"},
        {"", -1, "?_pr=-1"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Print::resultUrl(c.url, c.result), c.request) << c.url.toStdString();
}

// The page controller's side: collects the results.
class ResultSink : public QObject, public PrintResultSink {
public:
    // Keeps each result in order, so one delivered twice shows up as a second entry.
    void printComplete(int result, const QString& url) override { results.append({result, url}); }
    QList<std::pair<int, QString>> results;
};

// A printer on the loopback: gets the bytes of one connection and answers what it is told.
class FakePrinter {
public:
    FakePrinter() {
        // No port is named, so the system picks a free one, which target() then reports.
        server.listen(QHostAddress::LocalHost);
        QObject::connect(&server, &QTcpServer::newConnection, [this] {
            QTcpSocket* peer = server.nextPendingConnection();
            ++connections;
            if (closeAtOnce)
                return peer->close();
            QObject::connect(peer, &QTcpSocket::readyRead, [this, peer] {
                // TCP may deliver the data in several pieces, so they are added up.
                received += peer->readAll();
                // The reply is swapped for an empty one as it is sent, so it goes out once however
                // many pieces arrive.
                if (!reply.isEmpty())
                    peer->write(std::exchange(reply, {}));
                if (closeAfterReply)
                    peer->disconnectFromHost();
            });
        });
    }
    QString target() const { return QStringLiteral("127.0.0.1:%1").arg(server.serverPort()); }

    QTcpServer server;
    QByteArray received;
    QByteArray reply = "xx00";
    bool closeAtOnce = false;
    bool closeAfterReply = false;
    int connections = 0;
};

class PrintTest : public ::testing::Test {
protected:
    // A short timeout keeps the silent-printer cases quick. Globe is shared, so the value stays
    // set after the test.
    void SetUp() override { Globe::getInstall()->timeout = 1; }

    // The default types make a network print that is carried out; a main type of 1 is refused with
    // -1 before any connection is made.
    std::unique_ptr<Print> makePrint(const QString& target, const QByteArray& value, int mainType = 2,
                                     int secondType = 1) {
        auto entity = std::make_shared<PrintEntity>();
        entity->mainType = mainType;
        entity->secondType = secondType;
        entity->target = target;
        entity->value = value;
        entity->url = QStringLiteral("printed");
        return std::make_unique<Print>(&sink, entity);
    }
    bool waitForResult() {
        return waitUntil([&] { return !sink.results.isEmpty(); });
    }

    // Belongs to the fixture and so outlives each Print made inside a test body.
    ResultSink sink;
    FakePrinter printer;
};

TEST_F(PrintTest, TheDataGoesOutAndThePrinterCodeComesBack) {
    printer.reply = "xx05";
    auto print = makePrint(printer.target(), "[ESC]@Hello[LF]");
    // Zero says only that the job has started; the printer's own code, 5 from "xx05", arrives
    // later through the sink.
    EXPECT_EQ(print->print(), 0);
    ASSERT_TRUE(waitForResult());
    EXPECT_EQ(printer.received, QByteArray("\x1b@Hello\n"));
    EXPECT_EQ(sink.results, (QList<std::pair<int, QString>>{{5, "printed"}}));
    EXPECT_EQ(print->returnCode, 5);
    EXPECT_FALSE(Globe::getInstall()->isCommit);
}

TEST_F(PrintTest, FailuresComeBackAsTheirCodes) {
    struct Case {
        const char* name;
        std::function<void(FakePrinter&)> arrange;
        QString target; // empty: the fake printer's
        int mainType;
        int code;
        int connections;
    };
    // Listening and closing again yields a port that was free a moment ago, so a connection to it
    // is refused.
    QTcpServer gone;
    gone.listen(QHostAddress::LocalHost);
    const QString nobody = QStringLiteral("127.0.0.1:%1").arg(gone.serverPort());
    gone.close();
    // -1 is a print type not handled, -3 a printer that took the connection but did not answer in
    // time, and -4 a target that cannot be used or a connection lost before a full reply.
    const Case cases[] = {
        {"another print type", {}, {}, 1, -1, 0},
        {"silent printer", [](FakePrinter& p) { p.reply.clear(); }, {}, 2, -3, 1},
        {"nobody listening", {}, nobody, 2, -4, 0},
        {"two colons", {}, "127.0.0.1:1:2", 2, -4, 0},
        {"no host", {}, ":9100", 2, -4, 0},
        {"port out of range", {}, "127.0.0.1:70000", 2, -4, 0},
        {"printer closes at once", [](FakePrinter& p) { p.closeAtOnce = true; }, {}, 2, -4, 1},
        {"one byte and closed",
         [](FakePrinter& p) { p.reply = "x", p.closeAfterReply = true; },
         {},
         2,
         -4,
         1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        FakePrinter local;
        if (c.arrange)
            c.arrange(local);
        sink.results.clear();
        auto print = makePrint(c.target.isEmpty() ? local.target() : c.target, "data", c.mainType);
        print->print();
        ASSERT_TRUE(waitForResult());
        // Waits a little longer so that a second result for the same failure would be caught.
        waitAndSeeNothing(50);
        EXPECT_EQ(sink.results, (QList<std::pair<int, QString>>{{c.code, "printed"}}));
        EXPECT_EQ(local.connections, c.connections);
    }
}

TEST_F(PrintTest, AnEmptyValueOrMegabytesStillGetTheReply) {
    // 3 << 20 is 3145728 bytes, far more than one piece. The fake printer answers the first piece,
    // so the reply can come while data is still going out.
    for (const QByteArray& value : {QByteArray(), QByteArray(3 << 20, 'A')}) {
        FakePrinter local;
        sink.results.clear();
        auto print = makePrint(local.target(), value);
        print->print();
        if (value.isEmpty()) {
            // Nothing arrives, so the fake printer has nothing to answer.
            ASSERT_TRUE(waitForResult());
            EXPECT_EQ(sink.results.front().first, -3);
            continue;
        }
        ASSERT_TRUE(waitForResult());
        EXPECT_EQ(sink.results.front().first, 0);
    }
}

TEST_F(PrintTest, AReplyForTheScriptGoesToItsCallbackOnce) {
    auto print = makePrint(printer.target(), "x");
    QList<int> codes;
    print->jsPrnt = [&](int code) { codes.append(code); };
    print->isJSPrint = true;
    EXPECT_EQ(print->jsPrintWithType(Print::networkPrintType), 0);
    ASSERT_TRUE(waitUntil([&] { return !codes.isEmpty(); }));
    EXPECT_EQ(codes, QList<int>{0});
    EXPECT_TRUE(sink.results.isEmpty());
    EXPECT_FALSE(print->isJSPrint);
    // The callback took the code and the sink got nothing; this call then passes the stored result
    // on to the sink with the url.
    print->jsRequestUrl();
    EXPECT_EQ(sink.results, (QList<std::pair<int, QString>>{{0, "printed"}}));
}

TEST_F(PrintTest, APageControllerThatIsGoneLeavesTheResultToNobodyWithoutACrash) {
    auto entity = std::make_shared<PrintEntity>();
    // This type fails at once without a network, so the result is due after the sink has been
    // destroyed; the code must still be kept in returnCode.
    entity->mainType = 1;
    auto other = std::make_unique<ResultSink>();
    Print print(other.get(), entity);
    other.reset();
    EXPECT_EQ(print.print(), 0);
    EXPECT_EQ(print.returnCode, -1);
}

} // namespace
