#include "core/DataRoot.h"
#include "core/Globe.h"
#include "core/RWFile.h"
#include "pagelink/BatchRstService.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>

#include <gtest/gtest.h>

namespace {

// The batch file as the sending side reads it: 64-byte header, then CR LF separated records.
struct BatchFile {
    QByteArray pageName;
    quint32 totalLength = 0;
    quint16 count = 0;
    QByteArray reserved;
    QList<QByteArray> records;

    static BatchFile read(const QString& path) {
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << path.toStdString();
        const QByteArray bytes = file.readAll();
        BatchFile batch;
        if (bytes.size() < 64)
            return batch;
        const auto byteAt = [&](int i) { return quint32(quint8(bytes[i])); };
        batch.pageName = bytes.left(30);
        batch.totalLength = byteAt(30) | byteAt(31) << 8 | byteAt(32) << 16 | byteAt(33) << 24;
        batch.count = quint16(byteAt(34) | byteAt(35) << 8);
        batch.reserved = bytes.mid(36, 28);
        batch.records = bytes.mid(64).split('\n');
        for (QByteArray& record : batch.records)
            if (record.endsWith('\r'))
                record.chop(1);
        return batch;
    }
};

QByteArray padded(const QByteArray& name) {
    return name + QByteArray(30 - name.size(), '\0');
}

class BatchFileStore : public testing::Test {
protected:
    void SetUp() override {
        globe->isOnLine = false;
        globe->batchPath = QStringLiteral("line3");
        globe->currentXmlCache = QStringLiteral("receiving");
    }
    QString batchFile() const {
        return DataRoot::documentsFolder(QStringLiteral("Batchs")) + QStringLiteral("/line3/batch.rst");
    }
    Globe* globe = Globe::getInstall();
    BatchRstService* service = BatchRstService::getInstall();
};

// Each record ends in "&_bi=" and the 14-digit time of storing.
void expectRecord(const QByteArray& record, const QByteArray& request) {
    EXPECT_TRUE(record.startsWith(request + "&_bi=")) << record.toStdString();
    EXPECT_TRUE(
        QRegularExpression(QStringLiteral("&_bi=\\d{14}$")).match(QString::fromUtf8(record)).hasMatch())
        << record.toStdString();
}

} // namespace

TEST_F(BatchFileStore, OfflineRequestsAreAppendedBehindTheHeader) {
    const QByteArray first = "next?_ui=T1&qty=12";
    const QByteArray second = "next?_ui=T1&qty=%C3%A4";
    ASSERT_TRUE(service->saveCacheRstToFile(first));
    globe->currentXmlCache = QStringLiteral("picking");
    ASSERT_TRUE(service->saveCacheRstToFile(second));

    const BatchFile batch = BatchFile::read(batchFile());
    EXPECT_EQ(batch.pageName, padded("picking"));
    EXPECT_EQ(batch.totalLength, quint32(first.size() + second.size()));
    EXPECT_EQ(batch.count, 2);
    EXPECT_EQ(batch.reserved, QByteArray(28, '\0'));
    ASSERT_EQ(batch.records.size(), 2);
    expectRecord(batch.records[0], first);
    expectRecord(batch.records[1], second);
    EXPECT_EQ(service->getbatchDataCount(), 2);
    EXPECT_EQ(globe->batchDataCount, 2);
    EXPECT_EQ(QFile::permissions(batchFile()) & (QFile::ReadOther | QFile::ReadGroup), QFile::Permissions());
}

TEST_F(BatchFileStore, OnlineWithWaitingRecordsKeepsTheirOrder) {
    ASSERT_TRUE(service->saveCacheRstToFile("first"));
    globe->isOnLine = true;
    ASSERT_TRUE(service->saveCacheRstToFile("second"));

    const BatchFile batch = BatchFile::read(batchFile());
    ASSERT_EQ(batch.count, 2);
    expectRecord(batch.records[1], "second");
}

TEST_F(BatchFileStore, PageNameIsCutAtThirtyBytes) {
    globe->currentXmlCache = QStringLiteral("a-very-long-page-name-of-the-receiving-line");
    ASSERT_TRUE(service->saveCacheRstToFile("r"));
    EXPECT_EQ(BatchFile::read(batchFile()).pageName, QByteArray("a-very-long-page-name-of-the-r"));
}

TEST_F(BatchFileStore, RefusedRequestsStoreNothing) {
    EXPECT_FALSE(service->saveCacheRstToFile(QByteArray()));
    EXPECT_FALSE(QFile::exists(batchFile()));
    globe->batchPath = QStringLiteral("../outside");
    EXPECT_FALSE(service->saveCacheRstToFile("r"));
    EXPECT_FALSE(QFile::exists(DataRoot::documentsFolder(QString()) + QStringLiteral("/outside/batch.rst")));
    EXPECT_EQ(service->getbatchDataCount(), 0);
}

TEST(BatchRstService, Data2IntReadsLittleEndianWithinTheData) {
    const QByteArray data = QByteArray::fromHex("0102030405");
    EXPECT_EQ(BatchRstService::data2Int(data, 0, 2), 0x0201u);
    EXPECT_EQ(BatchRstService::data2Int(data, 1, 4), 0x05040302u);
    EXPECT_EQ(BatchRstService::data2Int(data, 3, 4), 0u);
}
