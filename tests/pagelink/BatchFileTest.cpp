/*
 * Checks how requests are stored in the batch file, read back in order and removed once answered,
 * and what becomes of damaged files. Tests store through the service or write the bytes
 * themselves, then compare the service's view with BatchFileFixture, which reads the file on its
 * own. Reading the head does not remove it; updateBatchRstFile() does, so the two calls alternate
 * when records are sent. Folder, page name and online state come from the shared globe, which
 * SetUp sets before each test. Pieces that are no stored record make the service keep the found
 * file under a "batch.rst.bad-" name and go on with the good records.
 */
#include "BatchFileFixture.h"

#include "core/DataRoot.h"
#include "core/Globe.h"
#include "core/RWFile.h"
#include "pagelink/BatchRecords.h"
#include "pagelink/BatchRstService.h"

#include "EventWait.h"
#include "FileFixtures.h"
#include "FileSizeLimit.h"
#include "LogCapture.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStringEncoder>

#include <gtest/gtest.h>

#include <algorithm>

namespace {

using BatchFile = BatchFileFixture;

// Bytes as a disk fault or a foreign program leaves them, the same on every run.
QByteArray randomBytes(int size) {
    QByteArray bytes(size, Qt::Uninitialized);
    // The state of this xorshift generator must not start at zero, or it would stay zero and each
    // byte with it. Each turn scrambles the 32 bits and hands out the lowest eight.
    quint32 state = 2463534242u;
    for (char& byte : bytes) {
        state ^= state << 13;
        state ^= state >> 17;
        state ^= state << 5;
        byte = char(state);
    }
    return bytes;
}

// The bytes of a literal, a NUL inside included.
template <std::size_t size> QByteArray literal(const char (&text)[size]) {
    // The array size counts the closing NUL, so one is taken off: "save?qty=\0" is an array of 11
    // and gives 10 bytes. Built from the bare pointer, the array would end at the first NUL, after
    // 9.
    return QByteArray(text, qsizetype(size) - 1);
}

// The page name fills a fixed 30 bytes in the header: "picking" is 7 bytes and gets 23 NULs. Names
// passed here must not be longer than 30.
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
        // The "line3" must match the batchPath given in SetUp; a test that changes batchPath makes
        // the service work on another file than this one.
        return DataRoot::documentsFolder(QStringLiteral("Batchs")) + QStringLiteral("/line3/batch.rst");
    }
    Globe* globe = Globe::getInstall();
    BatchRstService* service = BatchRstService::getInstall();
};

// Each record ends in "&_bi=" and the 14-digit time of storing.
void expectRecord(const QByteArray& record, const QByteArray& request) {
    EXPECT_TRUE(record.startsWith(request + "&_bi=")) << record.toStdString();
    EXPECT_TRUE(BatchFile::isStoredRecord(record)) << record.toStdString();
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
    // The length counts the requests as handed in, 18 + 22 = 40, without the time added to each
    // record and without the separators.
    EXPECT_EQ(batch.totalLength, quint32(first.size() + second.size()));
    EXPECT_EQ(batch.count, 2);
    // Name, length, count and these reserved bytes make up the header: 30 + 4 + 2 + 28 = 64 bytes.
    EXPECT_EQ(batch.reserved, QByteArray(28, '\0'));
    ASSERT_EQ(batch.records.size(), 2);
    expectRecord(batch.records[0], first);
    expectRecord(batch.records[1], second);
    EXPECT_EQ(service->getbatchDataCount(), 2);
    EXPECT_EQ(globe->batchDataCount, 2);
    // The mask keeps only the two read bits of group and others, and both must be clear: stored
    // requests are for the owner alone.
    EXPECT_EQ(QFile::permissions(batchFile()) & (QFile::ReadOther | QFile::ReadGroup), QFile::Permissions());
}

TEST_F(BatchFileStore, OnlineWithWaitingRecordsKeepsTheirOrder) {
    ASSERT_TRUE(service->saveCacheRstToFile("first"));
    globe->isOnLine = true;
    // Even online, a request goes behind the waiting one; sent at once, "second" would overtake
    // "first".
    ASSERT_TRUE(service->saveCacheRstToFile("second"));

    const BatchFile batch = BatchFile::read(batchFile());
    ASSERT_EQ(batch.count, 2);
    expectRecord(batch.records[1], "second");
}

// A record the disk has no room for leaves the folder as it was: no empty batch file where there
// was none.
TEST_F(BatchFileStore, ARecordThatDoesNotFitLeavesNoFileWhereThereWasNone) {
    {
        const FileSizeLimit fullDisk(0);
        EXPECT_FALSE(service->saveCacheRstToFile("next?_ui=T1&qty=12"));
    }
    EXPECT_FALSE(QFile::exists(batchFile()));
    // Hidden files are listed as well, so that a temporary with a dot name left by the failed
    // write would show up.
    EXPECT_EQ(QDir(QFileInfo(batchFile()).absolutePath()).entryList(QDir::Files | QDir::Hidden),
              QStringList());
}

TEST_F(BatchFileStore, PageNameIsCutAtThirtyBytes) {
    globe->currentXmlCache = QStringLiteral("a-very-long-page-name-of-the-receiving-line");
    ASSERT_TRUE(service->saveCacheRstToFile("r"));
    // Exactly 30 bytes remain, so the field is full and has no NUL to end it; a reader must go by
    // the width.
    EXPECT_EQ(BatchFile::read(batchFile()).pageName, QByteArray("a-very-long-page-name-of-the-r"));
}

TEST_F(BatchFileStore, RefusedRequestsStoreNothing) {
    EXPECT_FALSE(service->saveCacheRstToFile(QByteArray()));
    EXPECT_FALSE(QFile::exists(batchFile()));
    globe->batchPath = QStringLiteral("../outside");
    EXPECT_FALSE(service->saveCacheRstToFile("r"));
    // From the Batchs folder "../outside" would lead to a sibling folder, so that is where a file
    // that slipped out is looked for.
    EXPECT_FALSE(QFile::exists(DataRoot::documentsFolder(QString()) + QStringLiteral("/outside/batch.rst")));
    EXPECT_EQ(service->getbatchDataCount(), 0);
}

TEST(BatchRstService, Data2IntReadsLittleEndianWithinTheData) {
    const QByteArray data = QByteArray::fromHex("0102030405");
    // The arguments are data, offset and number of bytes. Bytes 01 02 give 0x0201; four bytes from
    // offset 1 end exactly at the last byte; four from offset 3 would need seven bytes where there
    // are five, and the result is 0.
    EXPECT_EQ(BatchRstService::data2Int(data, 0, 2), 0x0201u);
    EXPECT_EQ(BatchRstService::data2Int(data, 1, 4), 0x05040302u);
    EXPECT_EQ(BatchRstService::data2Int(data, 3, 4), 0u);
}

namespace {

// A batch file written as a server-side tool would have left it, and the service's view of it.
class BatchFileRecords : public BatchFileStore {
protected:
    void SetUp() override {
        BatchFileStore::SetUp();
        // QFile creates no folders, so the one for writeBatchFile() must be there first.
        QDir().mkpath(QFileInfo(batchFile()).absolutePath());
    }
    void writeBatchFile(const QByteArray& bytes) {
        QFile file(batchFile());
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
    }
    static BatchFile stored(const QList<QByteArray>& records) {
        BatchFile file;
        file.pageName = "receiving";
        file.count = quint16(records.size());
        file.records = records;
        // Whole records are summed here, their times included, unlike the length the service
        // writes when it appends a request.
        for (const QByteArray& record : records)
            file.totalLength += quint32(record.size());
        return file;
    }
    QStringList setAside() const {
        return QFileInfo(batchFile()).dir().entryList({QStringLiteral("batch.rst.bad-*")}, QDir::Files);
    }
};

const QByteArray r1 = "save?_ui=T1&qty=1&_bi=20260101120000";
const QByteArray r2 = "save?_ui=T1&qty=2&_bi=20260101120100";
const QByteArray r3 = "save?_ui=T1&qty=3&_bi=20260101120200";

} // namespace

TEST_F(BatchFileRecords, RemovingTheFirstOfThreeKeepsTheRestAndTheHeaderFields) {
    BatchFile file = stored({r1, r2, r3});
    // A value other than zero, so that keeping the reserved bytes can be told from writing them
    // anew as zeros.
    file.reserved = QByteArray(28, '\x07');
    writeBatchFile(file.bytes());

    EXPECT_EQ(service->getBatchDataFromRstFile(), std::optional(r1));
    EXPECT_FALSE(globe->isLastBatchData);
    globe->isSendBatchSuccess = false;
    service->updateBatchRstFile();

    const BatchFile after = BatchFile::read(batchFile());
    EXPECT_EQ(after.records, (QList<QByteArray>{r2, r3}));
    EXPECT_EQ(after.count, 2);
    // After a removal the length is taken from what remains behind the header, times and separator
    // included: 36 + 2 + 36 = 74.
    EXPECT_EQ(after.totalLength, quint32(r2.size() + 2 + r3.size()));
    EXPECT_EQ(after.pageName, padded("receiving"));
    EXPECT_EQ(after.reserved, QByteArray(28, '\x07'));
    EXPECT_TRUE(globe->isSendBatchSuccess);
    EXPECT_EQ(QFile::permissions(batchFile()) & (QFile::ReadOther | QFile::ReadGroup), QFile::Permissions());
}

TEST_F(BatchFileRecords, TheAnsweredLastRecordTakesTheFileAway) {
    writeBatchFile(stored({r1}).bytes());
    EXPECT_EQ(service->getBatchDataFromRstFile(), std::optional(r1));
    EXPECT_TRUE(globe->isLastBatchData);
    service->updateBatchRstFile();
    EXPECT_FALSE(QFile::exists(batchFile()));
    // An empty store gives no value at all, which the sending loops can tell from a record.
    EXPECT_EQ(service->getBatchDataFromRstFile(), std::nullopt);
    EXPECT_EQ(service->getbatchDataCount(), 0);
}

// The records are what the file holds between its separators, whatever the header says.
TEST_F(BatchFileRecords, DamagedFilesGiveTheirRecordsOrCountAsEmpty) {
    BatchFile overCounted = stored({r1, r2});
    overCounted.count = 9;
    BatchFile underCounted = stored({r1, r2, r3});
    underCounted.count = 1;
    // The byte 0xFC never occurs in UTF-8, so this only record is refused and the file counts as
    // empty.
    const QByteArray latin1 = "save?name=M\xFCller&_bi=20260101120000";
    const struct {
        const char* name;
        QByteArray bytes;
        QList<QByteArray> records;
    } cases[] = {
        {"header shorter than 64 bytes", QByteArray(40, 'x'), {}},
        {"header and nothing after it", stored({}).bytes(), {}},
        {"a file of zeros", QByteArray(4096, '\0'), {}},
        {"separators only", stored({}).bytes() + "\r\n\r\n", {}},
        {"count above the records", overCounted.bytes(), {r1, r2}},
        {"count below the records", underCounted.bytes(), {r1, r2, r3}},
        {"record that is not UTF-8", stored({latin1}).bytes(), {}},
        {"random bytes behind the header", stored({}).bytes() + randomBytes(64 << 10), {}},
        {"random bytes only", randomBytes(64 << 10), {}},
        {"records without their time of storing", stored({"save?q=1", "save?q=2&_bi=2026"}).bytes(), {}},
        {"records apart by a bare line feed", stored({}).bytes() + r1 + "\n" + r2 + "\n" + r3, {r1, r2, r3}},
        {"a file cut inside its first record", stored({}).bytes() + r1.left(r1.size() - 3), {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        QFile::remove(batchFile());
        // Files set aside by the case before would otherwise be counted in this one.
        for (const QString& aside : setAside())
            QFile::remove(QFileInfo(batchFile()).dir().filePath(aside));
        writeBatchFile(c.bytes);
        EXPECT_EQ(service->getbatchDataCount(), c.records.size());
        EXPECT_EQ(service->getBatchDataFromRstFile(),
                  c.records.isEmpty() ? std::nullopt : std::optional(c.records.first()));
        // A wrong count or a bare line feed between records is no damage, so nothing is set aside
        // as long as every piece is a record. Where no record is left, the whole file moves aside.
        EXPECT_EQ(setAside().size(), c.records.isEmpty() ? 1 : 0);
        EXPECT_TRUE(std::all_of(c.records.begin(), c.records.end(), BatchFile::isStoredRecord));
        EXPECT_EQ(service->isEmpty(), c.records.isEmpty());
        // Every record goes once its answer comes; the last one takes the file with it.
        for (qsizetype left = c.records.size(); left > 0; --left) {
            service->updateBatchRstFile();
            // Three records count down 2, 1, 0; at the end the file is gone and the fixture reads
            // a count of 0. Cases without records skip the loop, as their file has already been
            // moved away.
            EXPECT_EQ(BatchFile::read(batchFile()).count, left - 1);
        }
        EXPECT_FALSE(QFile::exists(batchFile()));
    }
}

// Damage between stored requests: the requests still go, in order, and the damage never does; the
// file as it was found is kept aside.
TEST_F(BatchFileRecords, ForeignPiecesAreSetAsideAndNeverSent) {
    // Two foreign pieces stand between three records and are counted in the header, so the count
    // must fall from 5 to 3 with the cleaning.
    const QByteArray found = stored({r1, randomBytes(300), r2, "GET / HTTP/1.0", r3}).bytes();
    writeBatchFile(found);
    EXPECT_EQ(service->getBatchDataFromRstFile(), std::optional(r1));
    ASSERT_EQ(setAside().size(), 1);
    QFile aside(QFileInfo(batchFile()).dir().filePath(setAside().first()));
    ASSERT_TRUE(aside.open(QIODevice::ReadOnly));
    EXPECT_EQ(aside.readAll(), found);
    const BatchFile left = BatchFile::read(batchFile());
    EXPECT_EQ(left.records, (QList<QByteArray>{r1, r2, r3}));
    EXPECT_EQ(left.count, 3);
    EXPECT_EQ(service->getbatchDataCount(), 3);
    EXPECT_EQ(setAside().size(), 1) << "the cleaned file is not damaged again";
}

// On a full disk the records of a damaged file cannot be written back: the file stays as it was and
// its records go all the same; once there is room, by itself, the file as found goes aside and the
// records not yet answered take its place.
TEST_F(BatchFileRecords, ForeignPiecesOnAFullDiskLeaveTheFileAsItWasUntilThereIsRoom) {
    const QByteArray found = stored({r1, randomBytes(300), r2, r3}).bytes();
    writeBatchFile(found);
    {
        // The limit holds until the end of this block; everything after it runs with room on the
        // disk.
        const FileSizeLimit fullDisk(0);
        LogCapture log("tarvo.pagelink");
        EXPECT_EQ(service->getbatchDataCount(), 3);
        EXPECT_EQ(service->getBatchDataFromRstFile(), std::optional(r1));
        service->updateBatchRstFile();
        // The file still holds r1, as the next check shows, yet r2 comes next: the answered record
        // is remembered outside the file while it cannot be written.
        EXPECT_EQ(service->getBatchDataFromRstFile(), std::optional(r2));
        EXPECT_EQ(readFileBytes(batchFile()), found);
        EXPECT_TRUE(setAside().isEmpty());
        EXPECT_EQ(log.warnings(QStringLiteral("moved aside")), 0);
    }
    // The test makes no call to the service here; turning the event loop is enough for the write
    // to be tried again.
    ASSERT_TRUE(waitUntil([this] { return !setAside().isEmpty(); }));
    ASSERT_EQ(setAside().size(), 1);
    EXPECT_EQ(readFileBytes(QFileInfo(batchFile()).dir().filePath(setAside().first())), found);
    // The copy kept aside may show up before the new file is written, so this is a wait of its
    // own. Only r2 and r3 may return, since r1 was answered while the disk was full.
    ASSERT_TRUE(waitUntil([this] { return BatchFile::read(batchFile()).records.size() == 2; }));
    EXPECT_EQ(BatchFile::read(batchFile()).records, (QList<QByteArray>{r2, r3}));
    EXPECT_EQ(service->getbatchDataCount(), 2);
}

// A record the terminal wrote is UTF-8 text with its values escaped in the code page: one with a
// control byte or a byte that is no UTF-8 is damage, set aside with the file as found, never sent.
TEST_F(BatchFileRecords, RecordsDamagedInTheMiddleAreSetAsideAndTheRestGo) {
    // Each record but one fails by a byte inside it; the line feed splits its record into a piece
    // without a time and a piece without a request, and neither counts. The digit after the NUL is
    // written \x31 because "\01" would be read as a single octal escape.
    const struct {
        const char* name;
        QByteArray record;
    } damaged[] = {
        {"NUL", literal("save?_ui=T1&qty=\0\x31&_bi=20260101120100")},
        {"control byte", "save?_ui=T1&qty=\x1B[2J&_bi=20260101120100"},
        {"tab", "save?_ui=T1&qty=\t1&_bi=20260101120100"},
        {"a line feed parting a record from its time", "save?_ui=T1&qty=1\n&_bi=20260101120100"},
        {"lone CR", "save?_ui=T1&qty=1\r&_bi=20260101120100"},
        {"DEL", "save?_ui=T1&qty=\x7F&_bi=20260101120100"},
        {"0xFF", "save?_ui=T1&qty=\xFF\xFE&_bi=20260101120100"},
        {"a lead byte without its trail", "save?_ui=T1&name=\xE5\xB1&_bi=20260101120100"},
        {"an overlong slash", "save?_ui=T1&path=\xC0\xAF&_bi=20260101120100"},
        {"an encoded surrogate", "save?_ui=T1&name=\xED\xA0\x80&_bi=20260101120100"},
    };
    for (const auto& c : damaged) {
        SCOPED_TRACE(c.name);
        QFile::remove(batchFile());
        for (const QString& aside : setAside())
            QFile::remove(QFileInfo(batchFile()).dir().filePath(aside));
        const QByteArray found = stored({r1, c.record, r3}).bytes();
        writeBatchFile(found);
        // Created before the first read, as that read sets the file aside and logs it, and anew
        // for each case, so that only its own warning is counted.
        LogCapture log("tarvo.pagelink");

        EXPECT_EQ(service->getbatchDataCount(), 2);
        EXPECT_EQ(log.warnings(QStringLiteral("moved aside")), 1);
        ASSERT_EQ(setAside().size(), 1);
        QFile aside(QFileInfo(batchFile()).dir().filePath(setAside().first()));
        ASSERT_TRUE(aside.open(QIODevice::ReadOnly));
        EXPECT_EQ(aside.readAll(), found);
        QList<QByteArray> sent;
        // The loop ends only because each update takes the head away; without it the same record
        // would come back for ever.
        while (const std::optional<QByteArray> record = service->getBatchDataFromRstFile()) {
            sent.append(*record);
            service->updateBatchRstFile();
        }
        EXPECT_EQ(sent, (QList<QByteArray>{r1, r3}));
        // Sending the cleaned file to its end must not set anything aside a second time.
        EXPECT_EQ(setAside().size(), 1);
    }
}

// The request of a page in each code page, as the page runner builds it: the page's address and
// identifiers as they stand, the values escaped in the code page.
TEST_F(BatchFileRecords, RecordsInEveryCodePageAreKept) {
    // Four kanji and a space: in the East Asian code pages their raw bytes are not the UTF-8 a
    // record must be, so only the escaping makes the value fit to store.
    const QString name = QStringLiteral("\u5C71\u7530 \u592A\u90CE");
    const struct {
        const char* codePage;
        const char* encoding;
    } codePages[] = {{"932", "Shift_JIS"}, {"936", "GBK"}, {"950", "Big5"}, {"UTF-8", "UTF-8"}};
    for (const auto& c : codePages) {
        SCOPED_TRACE(c.codePage);
        QFile::remove(batchFile());
        QStringEncoder encoder(c.encoding);
        // The encoder works when its result is turned into a QByteArray, so hasError() has a
        // meaning only after this line. The second argument names characters that Qt would leave
        // as they are and that are escaped here too.
        const QByteArray value = QByteArray(encoder.encode(name)).toPercentEncoding({}, "-_~");
        ASSERT_FALSE(encoder.hasError());
        // Address and identifier stay raw UTF-8, while the value is plain ASCII after escaping.
        // The memo holds a line end and a tab as %0D%0A and %09, which are allowed where the bare
        // bytes are not.
        const QByteArray request =
            QStringLiteral("\u5165\u5EAB.do?_si=ia7&_ui=\u5009\u5EABT1&_cp=").toUtf8() + c.codePage +
            "&name=" + value + "&memo=a%0D%0Ab%09c";
        ASSERT_TRUE(service->saveCacheRstToFile(request));
        // The record just stored, with its time, is put between two others, so it must be
        // recognised among neighbours. The update below removes r1 and brings it to the head.
        writeBatchFile(stored({r1, BatchFile::read(batchFile()).records.first(), r3}).bytes());

        EXPECT_EQ(service->getbatchDataCount(), 3);
        service->updateBatchRstFile();
        const std::optional<QByteArray> record = service->getBatchDataFromRstFile();
        ASSERT_TRUE(record);
        EXPECT_TRUE(record->startsWith(request + "&_bi=")) << record->toStdString();
        EXPECT_TRUE(setAside().isEmpty());
    }
}

// A request the file could not give back as it was handed in is refused, not stored to be set aside.
TEST_F(BatchFileStore, RequestsWithBytesNoRecordHoldsAreRefused) {
    for (const QByteArray& request : {QByteArray("save?qty=1\t2"), QByteArray("save?qty=\xFF"),
                                      QByteArray("save?qty=1\n2"), literal("save?qty=\0")}) {
        // The bytes are escaped for the trace, since a NUL or a control byte would spoil the
        // message.
        SCOPED_TRACE(request.toPercentEncoding().toStdString());
        EXPECT_FALSE(service->saveCacheRstToFile(request));
        EXPECT_EQ(service->getbatchDataCount(), 0);
    }
    // A good request still goes in, so the refusals have not blocked the store.
    ASSERT_TRUE(service->saveCacheRstToFile("save?qty=1"));
    EXPECT_EQ(service->getbatchDataCount(), 1);
}

TEST_F(BatchFileRecords, ABatchPathWithoutItsFolderYetHoldsNothing) {
    // SetUp makes the folder of line3 only. Reading and removing must cope without a folder, and
    // the first stored request creates it.
    globe->batchPath = QStringLiteral("line9");
    EXPECT_EQ(service->getBatchDataFromRstFile(), std::nullopt);
    service->updateBatchRstFile();
    EXPECT_EQ(service->getbatchDataCount(), 0);
    EXPECT_TRUE(service->saveCacheRstToFile("r"));
    EXPECT_EQ(service->getbatchDataCount(), 1);
}

// The count of the header is 16 bits: the file takes no record it could not count.
TEST_F(BatchFileRecords, AFullFileRefusesTheNextRecordAndStaysAsItWas) {
    QList<QByteArray> records;
    // 0xFFFF is 65535, the largest count 16 bits can hold; one more record would wrap it to 0.
    for (int i = 0; i < 0xFFFF; ++i)
        records.append("r" + QByteArray::number(i) + "&_bi=20260101120000");
    const QByteArray full = stored(records).bytes();
    writeBatchFile(full);
    EXPECT_FALSE(service->saveCacheRstToFile("one more"));
    QFile file(batchFile());
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), full);
}

// Appending adds the bare request to the length, 3 and then 3 + 2 = 5. Removing works it out
// afresh from the stored text, so the one record left counts in full: 2 + 5 + 14 = 21, more than
// before the removal.
TEST(BatchRecords, AppendingAndRemovingKeepTheLengthRule) {
    const auto none = BatchRecords();
    const BatchRecords one = none.appended("abc", QStringLiteral("p"), QStringLiteral("20260101120000"));
    EXPECT_EQ(one.totalLength, 3u);
    const BatchRecords two = one.appended("de", QStringLiteral("q"), QStringLiteral("20260101120001"));
    EXPECT_EQ(two.totalLength, 5u);
    EXPECT_EQ(two.records, (QList<QByteArray>{"abc&_bi=20260101120000", "de&_bi=20260101120001"}));
    const BatchRecords rest = two.withoutFirst();
    EXPECT_EQ(rest.totalLength, quint32(QByteArray("de&_bi=20260101120001").size()));
    // The fixture parses the written bytes without the help of BatchRecords, so an error made
    // alike in writing and reading would not hide. The page name is that of the last request
    // appended.
    const BatchFile written = BatchFile::parse(two.bytes());
    EXPECT_EQ(written.pageName, padded("q"));
    EXPECT_EQ(written.count, 2);
    EXPECT_EQ(written.records, two.records);
}
