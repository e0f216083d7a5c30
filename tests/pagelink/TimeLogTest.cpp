/*
 * Checks the log of connection and answer times, and the database table that holds batch records.
 * The log tests feed fixed times to the shared SendReceiveTime object and compare the file's
 * bytes, so they need a log without lines from an earlier test. A send time waits in that object
 * until an answer writes the line and clears it. The batch tests go through the shared DBHelper,
 * which their fixture opens and closes around each test.
 */
#include "core/DataRoot.h"
#include "pagelink/BatchDataBean.h"
#include "pagelink/DBHelper.h"
#include "pagelink/SendReceiveTime.h"

#include "FileSizeLimit.h"

#include <QFile>

#include <gtest/gtest.h>

namespace {

// A log that can't be opened reads as empty, so it shows up as a mismatch in the caller's
// comparison.
QByteArray timeLog() {
    QFile file(SendReceiveTime::logPath());
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// The text needs all three millisecond digits: one that doesn't fit the pattern gives an invalid
// time. The log itself writes a colon before the milliseconds where this pattern has a dot.
QDateTime at(const char* text) {
    return QDateTime::fromString(QString::fromLatin1(text), QStringLiteral("yyyy-MM-dd HH:mm:ss.zzz"));
}

// The gap between the two times of a line. A line without a connection time starts with it.
const QByteArray tenSpaces(10, ' ');

TEST(TimeLogTest, OneLinePerAnswerWithTheFirstConnectionsTime) {
    SendReceiveTime* log = SendReceiveTime::getInstance();
    log->sendTimeRecord(at("2024-01-31 10:00:00.000"));
    log->sendTimeRecord(at("2024-01-31 10:00:00.900")); // a resend before the answer
    log->sendTimeAndReceiveTimeWriteFile(at("2024-01-31 10:00:01.250"));
    // Both are emptied by the write, or the offline answer below would be logged with the
    // connection time of the request before it.
    EXPECT_TRUE(log->sendTime.isEmpty());
    EXPECT_TRUE(log->recordTime.isEmpty());

    // A stored page shown offline had no connection.
    log->sendTimeAndReceiveTimeWriteFile(at("2024-01-31 10:00:02.005"));

    EXPECT_EQ(timeLog(), "2024-01-31 10:00:00:000" + tenSpaces + "2024-01-31 10:00:01:250\n" + tenSpaces +
                             "2024-01-31 10:00:02:005\n");
}

// Written new or added to one an older start left readable by all, the log is its owner's alone.
TEST(TimeLogTest, TheLogIsOwnerOnly) {
    const QFile::Permissions others = QFile::ReadGroup | QFile::ReadOther;
    SendReceiveTime* log = SendReceiveTime::getInstance();
    log->sendTimeAndReceiveTimeWriteFile(at("2024-01-31 10:00:01.250"));
    EXPECT_EQ(QFile::permissions(SendReceiveTime::logPath()) & others, QFile::Permissions());
    // The bits are added to those already set, so the owner can still write the log.
    QFile::setPermissions(SendReceiveTime::logPath(),
                          QFile::permissions(SendReceiveTime::logPath()) | others);
    log->sendTimeAndReceiveTimeWriteFile(at("2024-01-31 10:00:02.250"));
    EXPECT_EQ(QFile::permissions(SendReceiveTime::logPath()) & others, QFile::Permissions());
    // Two lines show that narrowing the permissions kept the earlier line.
    EXPECT_EQ(timeLog().count('\n'), 2);
}

// A line that the full disk refuses is left out whole: the next, once there is room, is a line of
// its own rather than the end of a cut one.
TEST(TimeLogTest, ALineTheDiskRefusesIsLeftOutWhole) {
    SendReceiveTime* log = SendReceiveTime::getInstance();
    log->sendTimeAndReceiveTimeWriteFile(at("2024-01-31 10:00:01.250"));
    {
        // Ten bytes of room are too few for a line of two 23-character times, the gap and the
        // newline, 57 bytes, but enough for a cut piece of it to be left behind.
        const FileSizeLimit fullDisk(timeLog().size() + 10);
        log->sendTimeRecord(at("2024-01-31 10:00:02.000"));
        log->sendTimeAndReceiveTimeWriteFile(at("2024-01-31 10:00:02.250"));
    }
    log->sendTimeAndReceiveTimeWriteFile(at("2024-01-31 10:00:03.250"));
    // The connection time 10:00:02.000 went with the refused line; the third line starts with the
    // gap.
    EXPECT_EQ(timeLog(), tenSpaces + "2024-01-31 10:00:01:250\n" + tenSpaces + "2024-01-31 10:00:03:250\n");
}

class BatchStoreTest : public ::testing::Test {
protected:
    // A failed assertion here skips the test's body, so no test runs on a closed database. The
    // tests count on an empty table: one expects the first id to be 1, the other a count of 0.
    void SetUp() override {
        ASSERT_TRUE(db->openDB(db->DBPATH_BATCH));
        ASSERT_TRUE(db->createDB(db->DBTABLENAME_BATCH));
    }
    void TearDown() override { db->closeDB(); }

    DBHelper* db = DBHelper::getInstance();
};

TEST_F(BatchStoreTest, RowsKeepTheirTextsWhateverTheyHold) {
    // Pasted into a statement, the quote would end the text and the rest would run as SQL. The row
    // has to come back unchanged.
    const QString hostile = QStringLiteral("shop?a='1');DROP TABLE db_batch;--");
    ASSERT_TRUE(db->insert(db->DBTABLENAME_BATCH, QStringLiteral("2024.01.01 09:00:00.000"), hostile, "m'1"));
    ASSERT_TRUE(db->insert(db->DBTABLENAME_BATCH, db->DATE_CURRENT, QStringLiteral("later"), QString()));
    EXPECT_TRUE(db->isExistDB(db->DBTABLENAME_BATCH));
    EXPECT_EQ(db->dbCount(db->DBTABLENAME_BATCH, QString()), 2);

    // The date is an upper bound: 2024.06.01 finds the January row and not the one stored with the
    // current date, and 2000 comes before both.
    const std::optional<BatchDataBean> row =
        db->selectBtData(db->DBTABLENAME_BATCH, QStringLiteral("2024.06.01"), QString());
    ASSERT_TRUE(row);
    EXPECT_EQ(row->id, 1);
    EXPECT_EQ(row->url, hostile);
    EXPECT_EQ(row->time, "2024.01.01 09:00:00.000");
    EXPECT_FALSE(db->selectBtData(db->DBTABLENAME_BATCH, QStringLiteral("2000"), QString()));
}

// A refused table name counts as -1, which keeps it apart from an empty table's 0. The real table
// still answers with 0 afterwards, so the DROP inside the name never ran.
TEST_F(BatchStoreTest, TableNamesAndFileNamesFromOutsideAreRefused) {
    const QString table = QStringLiteral("db_batch;DROP TABLE db_batch");
    EXPECT_FALSE(db->createDB(table));
    EXPECT_FALSE(db->insert(table, db->DATE_CURRENT, QStringLiteral("u"), QStringLiteral("m")));
    EXPECT_EQ(db->dbCount(table, QString()), -1);
    EXPECT_EQ(db->dbCount(db->DBTABLENAME_BATCH, QString()), 0);
    EXPECT_FALSE(db->openDB(QStringLiteral("../outside.sqlite")));
    EXPECT_FALSE(db->delTabel(db->DBTABLENAME_BATCH));
}

} // namespace
