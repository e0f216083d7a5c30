/*
 * Feeds built answers to stored records into the client and checks the dialog that opens, its
 * text, its button and the flags around it. A test writes a batch file with storeRecords(), then
 * answer() takes the head record for sending and hands the client a page stream; dialogs() finds
 * the result among the top-level widgets. The service, the client and the globe are shared with
 * the code under test, so file and flags must be in place before answer() runs.
 */
#include "BatchFileFixture.h"
#include "EventWait.h"
#include "PageStreamBuilder.h"

#include "controls/AlertPanel.h"
#include "core/DataRoot.h"
#include "core/Globe.h"
#include "core/NotificationCenter.h"
#include "core/RWFile.h"
#include "core/Tools.h"
#include "pagelink/BatchRstService.h"
#include "pagelink/TCPSocketClient.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

namespace {

// Qt lists hidden top-level widgets too, so a dismissed panel that is not deleted yet must be left
// out by its visibility.
QList<AlertPanel*> dialogs() {
    QList<AlertPanel*> shown;
    for (QWidget* widget : QApplication::topLevelWidgets())
        if (auto* alert = qobject_cast<AlertPanel*>(widget); alert && alert->isVisible())
            shown.append(alert);
    return shown;
}

// A stored record answered while the batch sending screen is closed and automatic sending is off.
class BackgroundBatchDialogs : public ::testing::Test {
protected:
    void SetUp() override {
        // A total of 3 with the index at 1 puts the answer on the first record of three, so the
        // dialog after it speaks of record 2. The request ID is 2 because the answer to request 1
        // opens no dialog.
        globe->serverByteStringVision = 17;
        globe->isSendBatch = true;
        globe->batchDataCount = 3;
        globe->sendBatchDataIndex = 1;
        client->requestID = 2;
        NotificationCenter::defaultCenter().addObserver(this, u"CLOSE_ZBAR"_qs,
                                                        [this](const Notification&) { ++cameraClosed; });
    }
    // The observer's lambda holds this fixture, which is destroyed after the test; a notification
    // sent later would reach a dead object.
    void TearDown() override { NotificationCenter::defaultCenter().removeObserver(this); }

    static void storeRecords(int count) {
        BatchFileFixture batch;
        // The literal has 13 digits of the time and the number adds the 14th, so count must stay
        // within 1 to 9.
        for (int i = 1; i <= count; ++i)
            batch.records.append("save?qty=" + QByteArray::number(i) + "&_bi=2026121407000" +
                                 QByteArray::number(i));
        batch.count = quint16(count);
        const QString folder = DataRoot::documentsFolder(u"Batchs"_qs);
        QDir().mkpath(folder);
        QFile file(folder + u"/batch.rst"_qs);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(batch.bytes());
    }

    // The answer to the head record, in flight.
    void answer() {
        ASSERT_TRUE(BatchRstService::getInstall()->takeHeadForSending());
        XMLEntity header;
        header.bitmap = 1;
        TextEntity text;
        text.value = u"Saved"_qs;
        client->readComplete(PageStreamBuilder().header(header).add(text).data());
    }

    // The total is the 3 that SetUp puts into batchDataCount, not the number of records on file:
    // recordText(2) is the text for 2 of 3 even after storeRecords(2).
    static QString recordText(int number) {
        return Tools::getLocalizedString(u"batch_submit_number"_qs).arg(number).arg(3);
    }

    Globe* globe = Globe::getInstall();
    TCPSocketClient* client = TCPSocketClient::getInstall();
    int cameraClosed = 0;
};

TEST_F(BackgroundBatchDialogs, EachAnsweredRecordAsksForTheNextAndClosesTheCamera) {
    storeRecords(2);
    // Switched on first, so that finding it off afterwards proves that the answer did it.
    globe->isOpenZbarScan = true;
    answer();
    const QList<AlertPanel*> shown = dialogs();
    ASSERT_EQ(shown.size(), 1);
    EXPECT_EQ(shown[0]->title(), Tools::getLocalizedString(u"batch_submitting"_qs));
    EXPECT_EQ(shown[0]->message(), recordText(2));
    EXPECT_EQ(shown[0]->actionTitles(), QStringList{Tools::getLocalizedString(u"batch_send_next"_qs)});
    EXPECT_TRUE(globe->isShowCacheDialog);
    EXPECT_FALSE(globe->isOpenZbarScan);
    EXPECT_EQ(cameraClosed, 1);
}

// A dialog tells of the last answer only: the one an earlier answer opened, never tapped, goes.
TEST_F(BackgroundBatchDialogs, EachAnswerReplacesTheDialogOfTheOneBefore) {
    storeRecords(3);
    answer();
    answer();
    QList<AlertPanel*> shown = dialogs();
    ASSERT_EQ(shown.size(), 1);
    EXPECT_EQ(shown[0]->message(), recordText(3));
    EXPECT_EQ(shown[0]->actionTitles(), QStringList{Tools::getLocalizedString(u"batch_send_next"_qs)});
    // The third answer empties the file, so the dialog offers OK instead of a next record.
    answer();
    shown = dialogs();
    ASSERT_EQ(shown.size(), 1);
    EXPECT_EQ(shown[0]->actionTitles(), QStringList{u"OK"_qs});
}

// The dialog held back the stored positions; its OK lets them go.
TEST_F(BackgroundBatchDialogs, TheLastRecordEndsWithOKAndLeavesNoLastRecordBehind) {
    storeRecords(1);
    const QString gps = DataRoot::documentsFolder(u"GPS"_qs);
    QDir().mkpath(gps);
    QFile positions(gps + u"/gps.data"_qs);
    ASSERT_TRUE(positions.open(QIODevice::WriteOnly));
    positions.write(
        "20260101080000:001.0000000000000,20260101080000:002.0000000000000,001.00,002.00,100\r\n");
    // Closing flushes the line to disk before the calls below can look for it.
    positions.close();
    RWFile::getInstance()->copyFile();
    RWFile::getInstance()->writePropertiesToFile(u"GPS_SendServiceStatus"_qs, u"1"_qs);
    globe->isAutoSentGps = true;
    // A started terminal: stored positions go out under its SI.
    globe->si = QStringLiteral("0001");
    globe->isLastBatchData = true;
    answer();
    const QList<AlertPanel*> shown = dialogs();
    ASSERT_EQ(shown.size(), 1);
    EXPECT_EQ(shown[0]->actionTitles(), QStringList{u"OK"_qs});
    // Checked on both sides of the click: off here, on after it, so it is the tap and not the
    // answer that starts the positions.
    EXPECT_FALSE(globe->isGpsThreadStarted);
    shown[0]->findChild<QPushButton*>()->click();
    EXPECT_FALSE(globe->isLastBatchData);
    EXPECT_FALSE(globe->isSendBatch);
    EXPECT_FALSE(globe->isShowCacheDialog);
    EXPECT_TRUE(globe->isGpsThreadStarted);
}

// Gone with its tap, the dialog holds nothing back: neither a scan nor the stored positions that
// follow the records.
TEST_F(BackgroundBatchDialogs, SendNextLeavesNoDialogFlagBehind) {
    storeRecords(2);
    answer();
    ASSERT_EQ(dialogs().size(), 1);
    ASSERT_TRUE(globe->isShowCacheDialog);
    QPushButton* sendNext = dialogs()[0]->findChild<QPushButton*>();
    QTest::mouseClick(sendNext, Qt::LeftButton, {}, sendNext->rect().center());
    // The panel may need some turns of the event loop to go, so the flags are read only after it
    // has gone.
    EXPECT_TRUE(waitUntil([] { return dialogs().isEmpty(); }));
    EXPECT_FALSE(globe->isShowCacheDialog);
    EXPECT_FALSE(globe->isCacheDialog);
    EXPECT_FALSE(client->isCacheDialog);
}

TEST_F(BackgroundBatchDialogs, SendNextOnAnEmptyFileResetsTheBatchFlags) {
    storeRecords(2);
    answer();
    ASSERT_EQ(dialogs().size(), 1);
    // The file vanishes while the dialog is open, so the tap finds no record to send.
    QFile::remove(DataRoot::documentsFolder(u"Batchs"_qs) + u"/batch.rst"_qs);
    dialogs()[0]->findChild<QPushButton*>()->click();
    EXPECT_FALSE(globe->isShowCacheDialog);
    EXPECT_FALSE(globe->isSendBatch);
    EXPECT_FALSE(globe->isSendingBatchData);
    EXPECT_EQ(globe->sendBatchDataIndex, 0);
}

TEST_F(BackgroundBatchDialogs, NoDialogForTheFirstRequestOrWithTheScreenOpen) {
    // Each pass has one reason for silence: first request ID 1 with the screen closed, then
    // request ID 2 with the screen open. isSendBatch is set again because the first answer may
    // have changed it.
    for (const bool screenOpen : {false, true}) {
        storeRecords(2);
        globe->isSendBatch = true;
        globe->isInBatchSendController = screenOpen;
        client->requestID = screenOpen ? 2 : 1;
        answer();
        EXPECT_TRUE(dialogs().isEmpty()) << screenOpen;
    }
}

} // namespace
