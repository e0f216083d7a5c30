/*
 * Hands finished answers straight to TCPSocketClient and checks where they end up: posted as a
 * page through PageArrivals, stored in the Download folder, or held back. The flags and names that
 * decide this sit in the shared Globe, so a test sets them before the answer arrives and reads
 * them afterwards. The fixture collects posted pages in a list; the last test works on
 * PageArrivals alone, without the fixture.
 */
#include "H264Pictures.h"
#include "PageStreamBuilder.h"

#include "core/DataRoot.h"
#include "core/Globe.h"
#include "core/NotificationCenter.h"
#include "pagelink/File.h"
#include "pagelink/FileEntity.h"
#include "pagelink/PageArrivals.h"
#include "pagelink/SendReceiveTime.h"
#include "pagelink/TCPSocketClient.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

namespace {

class ArrivalTest : public ::testing::Test {
protected:
    void SetUp() override {
        globe->serverByteStringVision = 17;
        // The fixture's address is the key under which TearDown takes the receiver off again. It
        // has to, as the receiver writes to posted and PageArrivals outlives the fixture.
        PageArrivals::shared().addReceiver(this, [this](const PageArray& page) { posted.append(page); });
    }
    void TearDown() override { PageArrivals::shared().removeReceiver(this); }

    // Builds the bytes of a page: the header entity, then the extras in order, then one text
    // entity. An extra that is neither a file nor an image is dropped without notice, so a test
    // needing another kind must extend the loop.
    static QByteArray page(const QList<std::shared_ptr<Component>>& extra = {}) {
        PageStreamBuilder builder;
        builder.header(XMLEntity());
        for (const auto& entity : extra) {
            if (auto file = std::dynamic_pointer_cast<FileEntity>(entity))
                builder.add(*file);
            else if (auto image = std::dynamic_pointer_cast<ImageEntity>(entity))
                builder.add(*image);
        }
        TextEntity text;
        text.value = QStringLiteral("page");
        return builder.add(text).data();
    }

    // Stands in for a finished exchange, with no socket involved. isCommit is raised first so that
    // a test can see the client lower it again.
    void arrive(const QByteArray& answer) {
        globe->isCommit = true;
        client->readComplete(answer);
    }

    static QString downloaded(const QString& name) {
        return DataRoot::documentsFolder(QStringLiteral("Download")) + QLatin1Char('/') + name;
    }

    Globe* globe = Globe::getInstall();
    TCPSocketClient* client = TCPSocketClient::getInstall();
    QList<PageArray> posted;
};

TEST_F(ArrivalTest, PageIsPostedAndTheTimeLogGetsALine) {
    arrive(page());
    ASSERT_EQ(posted.size(), 1);
    EXPECT_TRUE(std::dynamic_pointer_cast<XMLEntity>(posted[0].front()));
    EXPECT_EQ(posted[0].size(), 2);
    // The elements are shared pointers, so equality means the client keeps the very entities it
    // posted, not equal copies.
    EXPECT_EQ(client->sendEntityArrrays, posted[0]);
    EXPECT_FALSE(globe->isCommit);
    QFile log(SendReceiveTime::logPath());
    ASSERT_TRUE(log.open(QIODevice::ReadOnly));
    EXPECT_TRUE(log.readAll().startsWith(QByteArray(10, ' ') + "20"));
}

TEST_F(ArrivalTest, DownloadAnswerThatIsAPageIsShownNotStored) {
    globe->isPreviousDownloadFileRequest = true;
    globe->downloadFileName = QStringLiteral("stock.csv");
    arrive(page());
    EXPECT_EQ(posted.size(), 1);
    EXPECT_FALSE(QFile::exists(downloaded(QStringLiteral("stock.csv"))));
}

TEST_F(ArrivalTest, ShortDownloadsLoseTheirZeroPadding) {
    struct Case {
        QByteArray answer;
        QByteArray stored;
    };
    const QByteArray long300 = QByteArray(290, 'x') + QByteArray(10, '\0');
    // Seven letters and three zeros are stored as 7 bytes. The 300-byte answer keeps its ten
    // closing zeros, and an answer of nothing but zeros is kept whole rather than stored empty.
    const Case cases[] = {
        {QByteArray("abcdefg\0\0\0", 10), "abcdefg"},
        {long300, long300},
        {QByteArray(10, '\0'), QByteArray(10, '\0')},
    };
    for (const Case& c : cases) {
        globe->isPreviousDownloadFileRequest = true;
        // The name is the same each round, so a new download must replace the old file entirely:
        // the 10 bytes of the last round may not leave any of the 300 before them.
        globe->downloadFileName = QStringLiteral("file.bin");
        arrive(c.answer);
        QFile file(downloaded(QStringLiteral("file.bin")));
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        EXPECT_EQ(file.readAll(), c.stored);
        EXPECT_TRUE(globe->isCurrentFileDownloadComplete);
        EXPECT_FALSE(globe->isCommit);
    }
    EXPECT_TRUE(posted.isEmpty());
}

TEST_F(ArrivalTest, DownloadFlaggedAsCodedPictureIsStoredDecoded) {
    const QImage picture = H264Pictures::testPicture(96, 64);
    const QByteArray stream = H264Pictures::coded(picture);
    struct Case {
        int encode;
        const char* format;
    };
    // The encode value of the current download's entity selects the stored format; with 0x01 the
    // stream must be stored exactly as it came.
    for (const Case& c : {Case{0x21, "BMP"}, Case{0x10, "JPG"}, Case{0x01, nullptr}}) {
        auto entity = std::make_shared<FileEntity>();
        entity->fileName = QStringLiteral("pic%1").arg(c.encode);
        entity->encode = c.encode;
        globe->currentDownloadFile = std::make_shared<File>(entity);
        globe->isPreviousDownloadFileRequest = true;
        globe->downloadFileName = entity->fileName;
        arrive(stream);
        QFile file(downloaded(entity->fileName));
        ASSERT_TRUE(file.open(QIODevice::ReadOnly)) << c.encode;
        const QByteArray bytes = file.readAll();
        if (c.format)
            EXPECT_EQ(QImage::fromData(bytes, c.format).size(), picture.size()) << c.encode;
        else
            EXPECT_EQ(bytes, stream);
        EXPECT_TRUE(globe->isCurrentFileDownloadComplete);
        file.remove();
    }
    // Globe outlives the test, so the last File is let go here.
    globe->currentDownloadFile = std::shared_ptr<File>();
}

TEST_F(ArrivalTest, DownloadNameThatLeavesItsFolderIsRefused) {
    globe->isPreviousDownloadFileRequest = true;
    globe->downloadFileName = QStringLiteral("../config.plist");
    arrive("not a page");
    QFile outside(DataRoot::documentsPath() + QStringLiteral("/config.plist"));
    // A config.plist may exist there for other reasons, so the check is that it does not hold this
    // answer, not that it is absent.
    EXPECT_FALSE(outside.open(QIODevice::ReadOnly) && outside.readAll() == "not a page");
    EXPECT_TRUE(QDir(DataRoot::documentsFolder(QStringLiteral("Download"))).isEmpty());
    EXPECT_FALSE(globe->isCommit);
}

TEST_F(ArrivalTest, ImagesWaitForTheirFileWhateverTheCase) {
    auto file = std::make_shared<FileEntity>();
    file->fileName = QStringLiteral("LOGO.PNG");
    file->cache = 2;
    auto image = std::make_shared<ImageEntity>();
    image->name = QStringLiteral("logo.png");
    arrive(page({file, image}));
    ASSERT_EQ(posted.size(), 1);
    // Index 2 is the image: the header is 0, the file 1 and the closing text 3.
    const auto marked = std::dynamic_pointer_cast<ImageEntity>(posted[0][2]);
    ASSERT_TRUE(marked);
    EXPECT_TRUE(marked->isRelativeToFile);
    // The waiting list holds the name as the image spells it, yet the download of LOGO.PNG below
    // must still clear it.
    EXPECT_EQ(globe->allRelativeImageAndFile.get(), QStringList{"logo.png"});

    globe->isPreviousDownloadFileRequest = true;
    globe->downloadFileName = QStringLiteral("LOGO.PNG");
    arrive("\x89PNG picture");
    EXPECT_TRUE(globe->allRelativeImageAndFile.get().isEmpty());
}

// Both halves send an ordinary page that would otherwise be posted, so only the Globe flag set
// before each accounts for the silence.
TEST_F(ArrivalTest, AnswersToGpsReportsAndBatchModeAreNotPosted) {
    globe->isBatching = true;
    arrive(page());
    EXPECT_TRUE(posted.isEmpty());
    globe->isBatching = false;

    // The request parked meanwhile goes out instead (and fails here, with no server address).
    globe->isSendGPS = true;
    globe->delayRequestUrl = QStringLiteral("parked?_si=ia");
    globe->ip = QString();
    arrive(page());
    EXPECT_TRUE(posted.isEmpty());
    EXPECT_FALSE(globe->isSendGPS);
    EXPECT_EQ(client->currentRequestUrl, "parked?_si=ia");
    EXPECT_TRUE(globe->delayRequestUrl.get().isEmpty());
    EXPECT_FALSE(globe->isCommit);
}

// The page controllers that take pages now get each page in the order they came; one taken off by
// an earlier one during the post gets nothing, and the moment is announced after them.
TEST(PageArrivals, ReceiversInOrderThenTheMomentRemovedOnesSkipped) {
    PageArrivals& arrivals = PageArrivals::shared();
    const PageArray page{std::make_shared<XMLEntity>()};
    // The addresses of the three ints serve only as distinct receiver keys. The callbacks refer to
    // these locals, so every receiver and the observer must be off the shared objects before the
    // test returns.
    QStringList calls;
    int first = 0;
    int second = 0;
    int third = 0;
    arrivals.addReceiver(&first, [&](const PageArray& got) {
        calls.append(got == page ? u"first"_qs : u"first, another page"_qs);
        arrivals.removeReceiver(&third);
    });
    arrivals.addReceiver(&second, [&](const PageArray&) { calls.append(u"second"_qs); });
    arrivals.addReceiver(&third, [&](const PageArray&) { calls.append(u"third"_qs); });
    NotificationCenter::defaultCenter().addObserver(
        &calls, Globe::getInstall()->CENTER_SOCKET_COMPLETE, [&](const Notification& moment) {
            calls.append(moment.object.has_value() ? u"moment with an object"_qs : u"moment"_qs);
        });
    arrivals.post(page);
    arrivals.removeReceiver(&first);
    arrivals.post(page);
    arrivals.removeReceiver(&second);
    NotificationCenter::defaultCenter().removeObserver(&calls);
    // The first post gives first, second and the moment, as first has removed third before its
    // turn. With first gone, the second post gives second and the moment: five entries in all.
    EXPECT_EQ(calls, (QStringList{u"first"_qs, u"second"_qs, u"moment"_qs, u"second"_qs, u"moment"_qs}));
}

} // namespace
