/*
 * Runs the real socket client against a page server process and checks both directions of the
 * link. A test writes its pages into a temporary folder, starts the server on it and sends
 * requests through TCPSocketClient; decoded pages come back through PageArrivals into the
 * fixture's list. Where no page is due, the end of a request is seen by isCommit turning false.
 * The server's request log shows what the client really sent.
 */
#include "PageServerProcess.h"
#include "PageStreamBuilder.h"

#include "core/DataRoot.h"
#include "core/Globe.h"
#include "pagelink/PageArrivals.h"
#include "pagelink/TCPSocketClient.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// The pages differ in this text alone, and the tests tell them apart by it.
QByteArray pageWithText(const QString& value) {
    PageStreamBuilder builder;
    XMLEntity header;
    header.bitmap = 1;
    TextEntity text;
    text.value = value;
    InputEntity input;
    input.param = QStringLiteral("qty");
    ButtonEntity button;
    button.value = QStringLiteral("OK");
    button.url = QStringLiteral("second");
    return builder.header(header).add(text).add(input).add(button).data();
}

// Gives the first text in page order, or an empty string for a page without one. A request that
// timed out also ends up here as an empty page, so comparing the text is enough to notice it.
QString textOf(const PageArray& page) {
    for (const auto& entity : page)
        if (const auto text = std::dynamic_pointer_cast<TextEntity>(entity))
            return text->value;
    return {};
}

// The page's entities of one kind, in page order.
template <typename Entity> QList<std::shared_ptr<Entity>> all(const PageArray& page) {
    QList<std::shared_ptr<Entity>> found;
    for (const auto& entity : page)
        if (auto typed = std::dynamic_pointer_cast<Entity>(entity))
            found.append(typed);
    return found;
}

// The real server link against the page server on loopback.
class PageLoopTest : public ::testing::Test {
protected:
    // The server is not started here, because the tests choose its options and may change the
    // fixtures first.
    void SetUp() override {
        ASSERT_TRUE(pages.isValid());
        writeFixture(QStringLiteral("index"), pageWithText(QStringLiteral("first")));
        writeFixture(QStringLiteral("second"), pageWithText(QStringLiteral("second")));
        // The receiver captures this fixture while PageArrivals is shared between tests, so
        // TearDown has to remove it before the list is destroyed.
        PageArrivals::shared().addReceiver(this, [this](const PageArray& page) { arrived.append(page); });
    }
    void TearDown() override { PageArrivals::shared().removeReceiver(this); }

    void writeFixture(const QString& name, const QByteArray& bytes) {
        QFile file(pages.filePath(name));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
    }

    // The port is asked from the running server, so Globe can be filled in only after a successful
    // start.
    void startServer(const QStringList& options = {}) {
        ASSERT_TRUE(server.start(pages.path(), options));
        Globe* globe = Globe::getInstall();
        globe->ip = QStringLiteral("127.0.0.1");
        globe->port = server.port();
        globe->timeout = 5;
        globe->fileuploadtimeout = 5;
    }

    // Sends a page request and waits for its page.
    PageArray request(const QString& url) {
        // Counted before sending, so that a page from an earlier request is not taken for the
        // answer.
        const qsizetype before = arrived.size();
        TCPSocketClient* client = TCPSocketClient::getInstall();
        client->sendDataToServer(client->setURL(url));
        if (!waitUntil([&] { return arrived.size() > before; }))
            return {};
        return arrived.back();
    }

    // Declared before the server and therefore destroyed after it: the folder outlasts the process
    // that serves from it.
    QTemporaryDir pages;
    PageServerProcess server;
    QList<PageArray> arrived;
};

// An empty url asks for the start page, here "index". The log tells the two requests apart by
// their flags, 6 and then 5, and by the running number _ri.
TEST_F(PageLoopTest, StartRequestGoesInClearAndTheNextEncrypted) {
    startServer();
    const PageArray first = request(QString());
    ASSERT_FALSE(first.isEmpty());
    EXPECT_TRUE(std::dynamic_pointer_cast<XMLEntity>(first.front()));
    EXPECT_EQ(textOf(first), "first");
    EXPECT_FALSE(Globe::getInstall()->isCommit);

    EXPECT_EQ(textOf(request(QStringLiteral("second"))), "second");

    const QList<QJsonObject> log = server.requests();
    ASSERT_EQ(log.size(), 2);
    EXPECT_EQ(log[0]["flags"].toInt(), 6);
    EXPECT_EQ(log[0]["keys"].toObject()["_ri"].toString(), "1");
    EXPECT_EQ(log[1]["flags"].toInt(), 5);
    EXPECT_EQ(log[1]["keys"].toObject()["_ri"].toString(), "2");
    EXPECT_EQ(log[1]["page"].toString(), "second");
}

class AnswerFormTest : public PageLoopTest, public ::testing::WithParamInterface<QStringList> {};

// Two requests are made because the first and the following ones travel differently; both kinds of
// answer must survive being split or compressed.
TEST_P(AnswerFormTest, PageArrivesTheSame) {
    startServer(GetParam());
    EXPECT_EQ(textOf(request(QString())), "first");
    EXPECT_EQ(textOf(request(QStringLiteral("second"))), "second");
}

INSTANTIATE_TEST_SUITE_P(Forms, AnswerFormTest,
                         ::testing::Values(QStringList{"--chunk", "5"}, QStringList{"--compress"},
                                           QStringList{"--compress", "--chunk", "3"}),
                         [](const auto& info) {
                             // Test names allow no hyphens or spaces, so "--compress", "--chunk",
                             // "3" becomes "compresschunk3".
                             return info.param.join(QString()).remove('-').toStdString();
                         });

TEST_F(PageLoopTest, DownloadIsStoredInTheDownloadFolder) {
    // A whole number of cipher blocks: the cipher's zero fill of a longer file is kept as it came.
    const QByteArray content = QByteArray("code;count\n4711;3\n").repeated(512);
    writeFixture(QStringLiteral("stock.csv"), content);
    // 18 bytes repeated 512 times are 9216 bytes, more than two chunks of 4096, so the file has to
    // be put together from several pieces.
    startServer({"--chunk", "4096"});
    // The start page is fetched first, so that the download is a later request and carries the
    // flags 5.
    ASSERT_FALSE(request(QString()).isEmpty());

    // The file name and the download mark are set before sending, so that the answer is stored as
    // a file and not read as a page.
    Globe::getInstall()->downloadFileName = QStringLiteral("stock.csv");
    TCPSocketClient* client = TCPSocketClient::getInstall();
    client->isDownload = true;
    client->sendDataToServer(client->setURL(QStringLiteral("stock.csv")));
    const QString stored =
        DataRoot::documentsFolder(QStringLiteral("Download")) + QStringLiteral("/stock.csv");
    // A download delivers no page, so the wait is for the end of the request; the count of arrived
    // pages stays at 1.
    ASSERT_TRUE(waitUntil([&] { return !Globe::getInstall()->isCommit; }));
    QFile file(stored);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), content);
    EXPECT_EQ(arrived.size(), 1);
    EXPECT_EQ(server.requests().back()["flags"].toInt(), 5);
}

TEST_F(PageLoopTest, EmptyPagesFolderServesTheSamplePages) {
    QFile::remove(pages.filePath(QStringLiteral("index")));
    QFile::remove(pages.filePath(QStringLiteral("second")));
    startServer();
    const PageArray start = request(QString());
    EXPECT_EQ(textOf(start), "Your name");
    QStringList params;
    for (const auto& input : all<InputEntity>(start))
        params.append(input->param);
    // "grade" is there twice because two inputs of the page share one parameter.
    EXPECT_EQ(params, QStringList({"name", "qty", "grade", "grade"}));
    const auto buttons = all<ButtonEntity>(start);
    ASSERT_EQ(buttons.size(), 2);
    EXPECT_EQ(buttons[0]->type, 2);
    EXPECT_EQ(buttons[1]->url, QStringLiteral("offline"));
    EXPECT_TRUE(textOf(request(buttons[0]->url + QStringLiteral("?name=Ann"))).startsWith("Thank you"));
    EXPECT_EQ(server.requests().back()["keys"].toObject()["name"].toString(), "Ann");
}

TEST_F(PageLoopTest, RefusedConnectionEndsTheRequestWithoutAPage) {
    // Started and stopped again so that Globe holds a real port on which nothing listens any more.
    startServer();
    server.stop();
    TCPSocketClient* client = TCPSocketClient::getInstall();
    client->sendDataToServer(client->setURL(QString()));
    ASSERT_TRUE(waitUntil([&] { return !Globe::getInstall()->isCommit; }));
    EXPECT_TRUE(arrived.isEmpty());
    EXPECT_TRUE(Globe::getInstall()->hasMessage);
}

} // namespace
