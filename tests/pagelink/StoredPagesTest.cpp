/*
 * Exercises pages kept as .zqk files in the batch folder, from the naming of a file through
 * storing, searching and listing to showing it again. Most tests write files into the folder named
 * by Globe's batchPath and then ask BatchRstService for them. Shown pages reach the fixture
 * through PageArrivals, while cache runs enter through TCPSocketClient::readComplete and leave
 * files and an alert instead. Globe carries the state between these steps, such as the address
 * being cached, so it has to be set before each call.
 */
#include "PageStreamBuilder.h"

#include "controls/AlertPanel.h"
#include "controls/CacheTableView.h"
#include "core/DataRoot.h"
#include "core/Globe.h"
#include "core/NotificationCenter.h"
#include "core/Tools.h"
#include "pagelink/BatchRstService.h"
#include "pagelink/PageArrivals.h"
#include "pagelink/StoredPageNames.h"
#include "pagelink/TCPSocketClient.h"
#include "pagelink/TextEntity.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// Builds the bytes of a page with one text. The same arguments give the same bytes, so a stored
// file can be compared with a second call. A null cache string makes a page without a cache name.
QByteArray pageStream(const QString& cache, const QString& text) {
    XMLEntity head;
    head.cache = cache;
    head.bitmap = 1;
    TextEntity entity;
    entity.value = text;
    return PageStreamBuilder().header(head).add(entity).data();
}

// Returns the first text on the page, or a null string when it has none.
QString textOf(const PageArray& page) {
    for (const auto& entity : page)
        if (const auto text = std::dynamic_pointer_cast<TextEntity>(entity))
            return text->value;
    return {};
}

QList<AlertPanel*> alerts() {
    QList<AlertPanel*> shown;
    for (QWidget* widget : QApplication::topLevelWidgets())
        if (auto* alert = qobject_cast<AlertPanel*>(widget); alert && alert->isVisible())
            shown.append(alert);
    return shown;
}

class StoredPages : public ::testing::Test {
protected:
    void SetUp() override {
        // The service works from this short name and the tests from the full path below it; the
        // two must point to the same folder.
        globe->batchPath = QStringLiteral("store1");
        folder = DataRoot::documentsFolder(QStringLiteral("Batchs")) + QStringLiteral("/store1");
        // The receiver captures the fixture, so TearDown has to remove it before the fixture is
        // destroyed.
        PageArrivals::shared().addReceiver(this, [this](const PageArray& page) { posted.append(page); });
    }
    void TearDown() override {
        PageArrivals::shared().removeReceiver(this);
        NotificationCenter::defaultCenter().removeObserver(this);
    }

    // Creates missing sub-folders first, so a relative name such as deep/er/order.zqk can be
    // written directly.
    void write(const QString& relative, const QByteArray& bytes) {
        const QString path = folder + QLatin1Char('/') + relative;
        ASSERT_TRUE(QDir().mkpath(QFileInfo(path).absolutePath()));
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
    }

    // A missing file and an empty one both read as no bytes; a test that must tell them apart uses
    // QFile::exists.
    QByteArray read(const QString& relative) const {
        QFile file(folder + QLatin1Char('/') + relative);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }

    // A cache run's answer as page arrival gets it.
    void cacheAnswer(const QByteArray& answer) {
        // Marks a request as under way, so that a test can see the arrival of the answer end it.
        globe->isCommit = true;
        client->readComplete(answer);
    }

    Globe* globe = Globe::getInstall();
    BatchRstService* service = BatchRstService::getInstall();
    TCPSocketClient* client = TCPSocketClient::getInstall();
    QString folder;
    QList<PageArray> posted;
};

TEST(StoredPageNamesTest, CachedAddressesAndFileAddressesNameTheirFiles) {
    // Only the last part of the address names the file: a/b/shop.asp?id=3 loses its folders,
    // ending and query and becomes shop.zqk. An address ending in a slash leaves just the ending.
    const struct {
        const char* address;
        const char* file;
    } stored[] = {
        {"menu/batchmenu.asp?x=1", "batchmenu.zqk"},
        {"order.jsp", "order.zqk"},
        {"a/b/shop.asp?id=3", "shop.zqk"},
        {"P01", "P01.zqk"},
        {"menu/", ".zqk"},
    };
    for (const auto& c : stored)
        EXPECT_EQ(StoredPageNames::cacheFileName(QString::fromLatin1(c.address)), QString::fromLatin1(c.file))
            << c.address;
    const struct {
        const char* url;
        std::optional<QString> file;
    } read[] = {
        {"file://shop.htm", u"shop.zqk"_qs},
        {"file://shop", u"shop.zqk"_qs},
        {"file://shop/order.htm", u"shop/order.zqk"_qs},
        {"file://order.htm//ignored", u"order.zqk"_qs},
        {"file://../config", std::nullopt},
        {"file:///etc/passwd", std::nullopt},
        {"file://a/../../b", std::nullopt},
        {"shop", std::nullopt},
    };
    for (const auto& c : read)
        EXPECT_EQ(StoredPageNames::pageOfAddress(QString::fromLatin1(c.url)), c.file) << c.url;
}

TEST_F(StoredPages, ACachedPageIsTheWholeAnswerOwnerOnlyAndReplacedWhole) {
    // The file name is taken from this address, not from the cache name inside the page.
    globe->cacheRequestUrl = QStringLiteral("a/b/shop.asp?id=3");
    // The long page goes first, so that bytes left behind by the shorter one would show up in the
    // comparison.
    const QByteArray longPage = pageStream(u"SHOP"_qs, QString(200, QLatin1Char('x')));
    ASSERT_TRUE(service->cachePage(longPage));
    EXPECT_EQ(read(u"shop.zqk"_qs), longPage);
    // Masks out the read bits of group and others; neither may be set on a stored page.
    EXPECT_EQ(QFile::permissions(folder + u"/shop.zqk"_qs) & (QFile::ReadOther | QFile::ReadGroup), 0);
    const QByteArray shortPage = pageStream(u"SHOP"_qs, u"y"_qs);
    ASSERT_TRUE(service->cachePage(shortPage));
    EXPECT_EQ(read(u"shop.zqk"_qs), shortPage);
    // An empty answer is refused before it can harm the page already stored.
    EXPECT_FALSE(service->cachePage(QByteArray()));
    EXPECT_EQ(read(u"shop.zqk"_qs), shortPage);
}

TEST_F(StoredPages, FileAddressesReadFromTheBatchFolderAndItsSubFolders) {
    write(u"shop.zqk"_qs, "shop");
    write(u"shop/order.zqk"_qs, "order");
    EXPECT_EQ(service->readCachePage(u"file://shop.htm"_qs), QByteArray("shop"));
    EXPECT_EQ(service->readCachePage(u"file://shop"_qs), QByteArray("shop"));
    EXPECT_EQ(service->readCachePage(u"file://shop/order.htm"_qs), QByteArray("order"));
    EXPECT_FALSE(service->readCachePage(u"file://missing"_qs));
    // This path leads back to the existing shop.zqk, yet it is refused for its step upward.
    EXPECT_FALSE(service->readCachePage(u"file://../store1/shop"_qs));
}

TEST_F(StoredPages, TheBatchMenuIsFoundInAnyCaseAnywhereButReadByTheEmptyAddressOnlyInPlace) {
    write(u"a/BatchMenu.ZQK"_qs, "menu");
    // The search also records the full path it found in batchMenuPath, which the next lines read,
    // so it has to run first.
    EXPECT_TRUE(service->isExistBatchMenuFile());
    EXPECT_EQ(globe->batchMenuPath.get(), folder + u"/a/BatchMenu.ZQK"_qs);
    EXPECT_EQ(service->readBatchMenu(globe->batchMenuPath), QByteArray("menu"));
    // An empty address means batchmenu.zqk directly in the folder; the menu found in sub-folder a
    // does not count.
    EXPECT_FALSE(service->readCachePageFromBatchPath(QString(), folder));
    // A path outside the batch folder gives nothing, even when it is passed in complete.
    EXPECT_FALSE(service->readBatchMenu(DataRoot::documentsPath() + u"/config.plist"_qs));
    write(u"batchmenu.zqk"_qs, "top menu");
    EXPECT_EQ(service->readCachePageFromBatchPath(QString(), folder), QByteArray("top menu"));
}

TEST_F(StoredPages, OnlyLowerCaseZqkCountsAsStoredPagesWhileTheListShowsEveryFile) {
    EXPECT_FALSE(service->isExistZqkFileInBatchDir());
    write(u"SHOP.ZQK"_qs, pageStream(QString(), u"x"_qs));
    // The upper-case ending does not count here, while the search for the list below does return
    // the file.
    EXPECT_FALSE(service->isExistZqkFileInBatchDir());
    EXPECT_EQ(service->searchAllZqkFile(u"store1"_qs), QStringList{folder + u"/SHOP.ZQK"_qs});
    // Two folders down, so the check has to walk the whole tree.
    write(u"deep/er/order.zqk"_qs, "x");
    EXPECT_TRUE(service->isExistZqkFileInBatchDir());
}

// A link inside the batch folder, to a folder of stored pages elsewhere, back to the batch folder
// itself or to a stored page, counts for nothing, and the walk ends.
TEST_F(StoredPages, LinksInTheBatchFolderAreNotFollowed) {
    QTemporaryDir elsewhere;
    ASSERT_TRUE(elsewhere.isValid());
    QFile page(elsewhere.filePath(u"shop.zqk"_qs));
    ASSERT_TRUE(page.open(QIODevice::WriteOnly));
    page.close();
    // Creates the batch folder, which must exist before links can be placed in it, without adding
    // a stored page.
    write(u"readme.txt"_qs, "x");
    ASSERT_TRUE(QFile::link(elsewhere.path(), folder + u"/linked"_qs));
    // Following this link would lead the walk back into the same folder again and again.
    ASSERT_TRUE(QFile::link(folder, folder + u"/loop"_qs));
    ASSERT_TRUE(QFile::link(page.fileName(), folder + u"/page.zqk"_qs));
    EXPECT_FALSE(service->isExistZqkFileInBatchDir());
}

TEST_F(StoredPages, TheListSkipsTheBatchFileAndTheMenuAndShowsCacheNamesOrFileNames) {
    write(u"batch.rst"_qs, "records");
    write(u"batchmenu.zqk"_qs, pageStream(u"MENU"_qs, u"m"_qs));
    write(u"shop.zqk"_qs, pageStream(u"SHOP"_qs, u"s"_qs));
    write(u"sub/batchmenu.zqk"_qs, pageStream(QString(), u"n"_qs));
    // These bytes are no page, but the file still gets a row, with an empty cache name.
    write(u"broken.zqk"_qs, "\x01\x02");
    const QList<BatchOptionEntity> rows = service->allZqkFilesCache(service->searchAllZqkFile(u"store1"_qs));
    // Five files give three rows: batch.rst and the top batchmenu.zqk drop out, while the
    // batchmenu.zqk in sub stays. Rows follow the order of the paths: broken, shop, sub.
    ASSERT_EQ(rows.size(), 3);
    EXPECT_EQ(rows[0].path, folder + u"/broken.zqk"_qs);
    EXPECT_EQ(rows[0].cache, QString());
    EXPECT_EQ(rows[1].cache, u"SHOP"_qs);
    EXPECT_EQ(rows[2].path, folder + u"/sub/batchmenu.zqk"_qs);
}

TEST_F(StoredPages, MissingOrRefusedFoldersCountAsEmpty) {
    // Nothing has been written yet, and a missing folder must count as empty, not as an error.
    EXPECT_FALSE(service->isExistZqkFileInBatchDir());
    EXPECT_TRUE(service->searchAllZqkFile(u"store1"_qs).isEmpty());
    write(u"shop.zqk"_qs, "x");
    EXPECT_TRUE(service->searchAllZqkFile(u"../elsewhere"_qs).isEmpty());
    // With a step upward in batchPath both calls come back empty, although shop.zqk was written
    // under store1.
    globe->batchPath = u"../store1"_qs;
    EXPECT_FALSE(service->isExistZqkFileInBatchDir());
    EXPECT_FALSE(service->readCachePage(u"file://shop"_qs));
}

TEST_F(StoredPages, AStoredPageIsShownAsAnAnswerOrRefusedWhenItsHeaderDoesNotDecode) {
    globe->isBatching = true;
    ASSERT_TRUE(service->showCachePage(pageStream(u"SHOP"_qs, u"shop page"_qs)));
    ASSERT_EQ(posted.size(), 1);
    EXPECT_EQ(textOf(posted[0]), u"shop page"_qs);
    // Showing a stored page goes through the arrival of answers but must not end the batch work in
    // progress.
    EXPECT_TRUE(globe->isBatching);
    // The refusal is told by the return value alone: no page is posted and no alert opens, so
    // telling the user is left to the caller.
    EXPECT_FALSE(service->showCachePage("\x05garbage"));
    EXPECT_EQ(posted.size(), 1);
    EXPECT_TRUE(alerts().isEmpty());
}

TEST_F(StoredPages, ChoosingAListRowShowsItsPageAndAGoneFileSaysSo) {
    write(u"shop.zqk"_qs, pageStream(u"SHOP"_qs, u"shop page"_qs));
    write(u"plain.zqk"_qs, pageStream(QString(), u"plain page"_qs));
    CacheTableView table(QRect(0, 0, 375, 667), CacheTableView::Style::grouped);
    table.setArrays(service->allZqkFilesCache(service->searchAllZqkFile(u"store1"_qs)));
    // Lets the table handle its pending events before its labels are looked up.
    QApplication::processEvents();
    const auto labels = table.findChildren<QLabel*>();
    QStringList shown;
    for (QLabel* label : labels)
        if (label->property("tag").toInt() == CacheTableView::cacheLabelTag)
            shown << label->text();
    // plain.zqk has no cache name and shows its file name; the other row shows SHOP, the name in
    // its header.
    EXPECT_EQ(shown, (QStringList{u"plain.zqk"_qs, u"SHOP"_qs}));
    table.tableViewDidSelectRow(1);
    ASSERT_EQ(posted.size(), 1);
    EXPECT_EQ(textOf(posted[0]), u"shop page"_qs);
    // The chosen page is remembered as a file address, the form readCachePage takes.
    EXPECT_EQ(globe->currentBatchPageName.get(), u"file://shop.zqk"_qs);
    // The table still holds the row, so choosing it now meets a file that has gone.
    QFile::remove(folder + u"/plain.zqk"_qs);
    table.tableViewDidSelectRow(0);
    EXPECT_EQ(posted.size(), 1);
    ASSERT_EQ(alerts().size(), 1);
    EXPECT_EQ(alerts()[0]->message(), Tools::getLocalizedString(u"batch_page_not_find"_qs));
}

TEST_F(StoredPages, ACacheRunStoresEachNamedAnswerAndEndsWithItsResult) {
    auto* overlay = new QWidget;
    overlay->show();
    globe->mProgress = QPointer<QWidget>(overlay);
    int next = 0;
    NotificationCenter::defaultCenter().addObserver(this, globe->CURRENT_CACHE_COMPLETE,
                                                    [&](const Notification&) { ++next; });
    globe->isCacheRequest = true;
    // The list sets the length of the run: the first answer only asks for the next address, and
    // the second, being the last, ends it with an alert.
    globe->allCacheUrls = QStringList{u"m/batchmenu.asp"_qs, u"shop.asp"_qs};
    globe->cacheRequestUrl = u"m/batchmenu.asp"_qs;
    cacheAnswer(pageStream(u"MENU"_qs, u"menu"_qs));
    EXPECT_EQ(next, 1);
    EXPECT_EQ(read(u"batchmenu.zqk"_qs), pageStream(u"MENU"_qs, u"menu"_qs));
    // Cleared after each answer, not just at the end of the run.
    EXPECT_FALSE(globe->isCommit);
    EXPECT_TRUE(alerts().isEmpty());
    globe->cacheRequestUrl = u"shop.asp"_qs;
    cacheAnswer(pageStream(u"SHOP"_qs, u"shop"_qs));
    EXPECT_EQ(next, 2);
    EXPECT_TRUE(globe->isCacheComplete);
    EXPECT_FALSE(globe->isCacheRequest);
    // Answers of a cache run are stored, never shown as pages.
    EXPECT_TRUE(posted.isEmpty());
    ASSERT_EQ(alerts().size(), 1);
    EXPECT_EQ(alerts()[0]->message(), Tools::getLocalizedString(u"cache_page_success"_qs));
}

TEST_F(StoredPages, ACacheAnswerWithoutNameOrBytesStoresNothingAndFails) {
    // One answer decodes but carries no cache name, the other has no bytes at all; both must end
    // the run as failed.
    for (const QByteArray& answer : {pageStream(QString(), u"x"_qs), QByteArray()}) {
        // Clears the alert of the turn before, so that the count of one below belongs to this
        // answer.
        for (AlertPanel* alert : alerts())
            alert->dismiss();
        auto* overlay = new QWidget;
        overlay->show();
        globe->mProgress = QPointer<QWidget>(overlay);
        // A name left from an earlier page must not be taken for the name this answer lacks.
        globe->currentXmlCache = u"OLD"_qs;
        globe->isCacheRequest = true;
        globe->allCacheUrls = QStringList{u"shop.asp"_qs};
        globe->cacheRequestUrl = u"shop.asp"_qs;
        cacheAnswer(answer);
        // Checked by existence, because read() would give the same result for an empty file.
        EXPECT_FALSE(QFile::exists(folder + u"/shop.zqk"_qs));
        EXPECT_FALSE(globe->isCacheRequest);
        EXPECT_FALSE(globe->isCommit);
        ASSERT_EQ(alerts().size(), 1);
        EXPECT_EQ(alerts()[0]->message(), Tools::getLocalizedString(u"cache_page_fail"_qs));
    }
}

} // namespace
