/*
 * Exercises the sending of stored batch records, from the text that goes out to the moment an
 * answer removes a record from the file. The first fixture writes a two-record file and puts the
 * shared Globe flags into the state in which the loop sends; the tests then break one condition,
 * script the loop's sleeper or feed in an answer. The second fixture adds the answer side: it
 * takes the head record, begins a request and hands the client a finished page. Globe and the
 * services are singletons, so the flags must be set before a call, and queued work runs once the
 * event loop is turned.
 */
#include "BatchFileFixture.h"
#include "EventWait.h"
#include "FileSizeLimit.h"
#include "PageStreamBuilder.h"

#include "core/DataRoot.h"
#include "core/Globe.h"
#include "core/NotificationCenter.h"
#include "core/ProcessInstance.h"
#include "pagelink/BatchRecords.h"
#include "pagelink/BatchRstService.h"
#include "pagelink/NetWorkChecking.h"
#include "pagelink/RequestFlow.h"
#include "pagelink/TCPSocketClient.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTcpServer>
#include <QTimer>

#include <functional>

#include <gtest/gtest.h>

using namespace std::chrono_literals;

namespace {

// The rows pin the order of the marks appended to a record: L when it is the last, then B when the
// screen is not open, then the _cv parameter. A last record sent with the screen closed therefore
// ends in LB. The _ri parameter is cut out together with its ampersand, whether it stands in the
// middle or at the end, so no empty parameter stays behind.
TEST(BatchRecordText, StoredRecordsGoOutMarkedAndWithoutTheirRequestId) {
    const std::optional<QString> noCv;
    const struct {
        const char* record;
        bool last;
        bool screenOpen;
        std::optional<QString> cv;
        const char* sent;
    } cases[] = {
        {"save?a=1&_bi=20260101120000", false, true, noCv, "save?a=1&_bi=20260101120000"},
        {"save?a=1&_bi=20260101120000", false, false, noCv, "save?a=1&_bi=20260101120000B"},
        {"save?a=1&_bi=20260101120000", true, true, noCv, "save?a=1&_bi=20260101120000L"},
        {"save?a=1&_bi=20260101120000", true, false, noCv, "save?a=1&_bi=20260101120000LB"},
        {"save?a=1&_ri=42&b=2&_bi=20260101120000", false, true, noCv, "save?a=1&b=2&_bi=20260101120000"},
        {"save?a=1&_bi=20260101120000&_ri=42", true, false, noCv, "save?a=1&_bi=20260101120000LB"},
        {"save?a=1&_bi=20260101120000", false, false, QStringLiteral("7"),
         "save?a=1&_bi=20260101120000B&_cv=7"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(BatchRecords::textToSend(QString::fromLatin1(c.record), c.last, c.screenOpen, c.cv),
                  QString::fromLatin1(c.sent))
            << c.record;
}

// The service with a batch file of stored records and the terminal online, ready to send.
class BatchSending : public testing::Test {
protected:
    // Online, last record settled, automatic sending on and no message showing: together these let
    // the loop send. The idle test breaks them one at a time.
    void SetUp() override {
        globe->isOnLine = true;
        globe->isSendBatchSuccess = true;
        globe->isAutoSendNextBatch = true;
        globe->hasMessage = false;
        // Two records, so that taking out the head leaves a file with one record in it, which can
        // be told apart from the file being deleted.
        storeRecords({"save?q=1&_bi=20260101120000", "save?q=2&_bi=20260101120100"});
    }
    // Replaces the whole batch file. The QFile closes when the helper returns, so the bytes are on
    // disk before the service reads them.
    void storeRecords(const QList<QByteArray>& records) {
        QDir().mkpath(QFileInfo(batchFile()).absolutePath());
        BatchFileFixture file;
        // The stored count is derived from the list, so the two cannot disagree.
        file.count = quint16(records.size());
        file.records = records;
        QFile out(batchFile());
        ASSERT_TRUE(out.open(QIODevice::WriteOnly));
        out.write(file.bytes());
    }
    static QString batchFile() {
        return DataRoot::documentsFolder(QStringLiteral("Batchs")) + QStringLiteral("/batch.rst");
    }

    Globe* globe = Globe::getInstall();
    // Not const in effect: a test that restarts the service must fetch this pointer again.
    BatchRstService* service = BatchRstService::getInstall();
};

// Each pass of the loop that does not send waits its interval; the sleeper ends the loop.
TEST_F(BatchSending, EachIdleBranchOfTheLoopWaitsItsInterval) {
    // Each row differs from the sending state in exactly one flag, so the wait it expects can come
    // from that branch alone.
    const struct {
        const char* name;
        bool online, success, message, autoSend;
        std::chrono::milliseconds wait;
    } cases[] = {
        {"offline", false, true, false, true, BatchRstService::offlineWait},
        {"answer awaited", true, false, false, true, BatchRstService::answerWait},
        {"message on screen", true, true, true, true, BatchRstService::idleWait},
        {"automatic sending off", true, true, false, false, BatchRstService::idleWait},
    };
    for (const auto& c : cases) {
        globe->isOnLine = c.online;
        globe->isSendBatchSuccess = c.success;
        globe->hasMessage = c.message;
        globe->isAutoSendNextBatch = c.autoSend;
        QList<std::chrono::milliseconds> waits;
        // The sleeper's return value tells the loop whether to go on. It returns true after the
        // first and second wait and false after the third, so three equal intervals are expected.
        service->sendJob([&](std::chrono::milliseconds wait) {
            waits.append(wait);
            return waits.size() < 3;
        });
        EXPECT_EQ(waits, QList<std::chrono::milliseconds>(3, c.wait)) << c.name;
    }
}

TEST_F(BatchSending, TheLoopEndsWhenTheFileIsGone) {
    QFile::remove(batchFile());
    int waits = 0;
    // No wait at all is expected, as the loop has to notice the missing file before it sleeps. The
    // limit of 100 only keeps a loop that fails to end from hanging the test run.
    service->sendJob([&](std::chrono::milliseconds) { return ++waits < 100; });
    EXPECT_EQ(waits, 0);
}

// The loop sends and then waits for the answer; a request parked in the meantime holds the record
// back on the main thread, and the loop comes back for it.
TEST_F(BatchSending, ARecordWaitsForARequestInFlight) {
    QList<std::chrono::milliseconds> waits;
    // Returning false at the first wait gives the loop exactly one pass: it picks the head record,
    // then waits for the answer.
    service->sendJob([&](std::chrono::milliseconds wait) {
        waits.append(wait);
        return false;
    });
    EXPECT_EQ(waits, QList<std::chrono::milliseconds>{BatchRstService::answerWait});
    EXPECT_TRUE(globe->isSendingBatchData);
    EXPECT_FALSE(globe->isSendBatchSuccess);
    // Two records are stored, so the head is not the last one.
    EXPECT_FALSE(globe->isLastBatchData);

    // The order matters here: the pass above has only queued the actual sending, and the parked
    // request must be in place before processEvents runs it on the main thread.
    globe->delayRequestUrl = QStringLiteral("next?_ui=T1");
    QCoreApplication::processEvents();
    EXPECT_FALSE(globe->isSendBatch);
    // Success is raised again although nothing was answered, because otherwise the loop would stay
    // in its answer wait and never come back for the record. The record itself is still in the
    // file.
    EXPECT_TRUE(globe->isSendBatchSuccess);
    EXPECT_EQ(BatchFileFixture::read(batchFile()).records.size(), 2);
}

TEST_F(BatchSending, TheCheckProbesAtItsIntervalUntilTheServerAnswers) {
    QFile::remove(batchFile()); // nothing for the started job to send
    globe->checkNetWorkTime = 3;
    globe->isOnLine = false;
    globe->isBatching = true;
    // These flags are set once, not per row. The first row leaves this one down and the second
    // expects it up, so the check has to raise it itself.
    globe->isChickingNetWork = true;
    const struct {
        const char* name;
        bool message;
        QList<bool> probes;
        int waits;
        bool checkEnds;
    } cases[] = {
        {"server back at the third probe", false, {false, false, true}, 2, true},
        {"server back with a message on screen", true, {false, true, true, true}, 4, false},
    };
    for (const auto& c : cases) {
        globe->hasMessage = c.message;
        QList<bool> probes = c.probes;
        QList<std::chrono::milliseconds> waits;
        // Probe and sleeper are both scripted. In the first row the probes run false, wait, false,
        // wait, true, which makes two waits of 3 s and ends the check. In the second the server
        // answers from the second probe on, but the message keeps the check going through all four
        // probes and four waits.
        NetWorkChecking::getInstall()->checkNetWork1(
            [&] {
                EXPECT_FALSE(probes.isEmpty()) << c.name;
                // A probe beyond the script fails the test, and the guard avoids taking from an
                // empty list.
                return probes.isEmpty() ? false : probes.takeFirst();
            },
            [&](std::chrono::milliseconds wait) {
                waits.append(wait);
                // Stops the check once the script is used up; without it the row with a message
                // would go on probing.
                return !probes.isEmpty();
            });
        EXPECT_EQ(waits, QList<std::chrono::milliseconds>(c.waits, 3s)) << c.name;
        EXPECT_TRUE(globe->isOnLine) << c.name;
        EXPECT_FALSE(globe->isBatching) << c.name;
        EXPECT_EQ(globe->isChickingNetWork, !c.checkEnds) << c.name;
    }
    // Delivers what the runs left queued while the batch file is still gone, instead of leaving it
    // to a later test.
    QCoreApplication::processEvents();
}

TEST(NetworkProbe, ConnectsToAListeningServerOnly) {
    Globe* globe = Globe::getInstall();
    globe->timeout = 1;
    QTcpServer listening;
    // Without a port argument the system picks a free one. The server never accepts by hand; a
    // listening socket is enough for a connect to succeed.
    ASSERT_TRUE(listening.listen(QHostAddress::LocalHost));
    const quint16 open = listening.serverPort();
    QTcpServer closing;
    ASSERT_TRUE(closing.listen(QHostAddress::LocalHost));
    // The number is read while the server still listens, then the server is closed, which gives a
    // port that was free a moment ago and now refuses. Both servers listen at the same time, so
    // the two ports differ.
    const quint16 closed = closing.serverPort();
    closing.close();
    // The rows cover a connect that succeeds, one that is refused, a name that cannot resolve
    // because the .invalid domain is reserved, and no address at all. The failures must come back
    // as false.
    const struct {
        QString ip;
        quint16 port;
        bool reached;
    } cases[] = {
        {QStringLiteral("127.0.0.1"), open, true},
        {QStringLiteral("127.0.0.1"), closed, false},
        {QStringLiteral("no-such-host.invalid"), open, false},
        {QString(), open, false},
    };
    for (const auto& c : cases) {
        globe->ip = c.ip;
        globe->port = c.port;
        EXPECT_EQ(NetWorkChecking::getInstall()->checkWithBSDSocket(), c.reached)
            << c.ip.toStdString() << ":" << c.port;
    }
}

// Page arrival settles the record the answer belongs to.
class BatchAnswer : public BatchSending {
protected:
    void SetUp() override {
        // The base runs first because it sets isOnLine to true, which is overridden below.
        BatchSending::SetUp();
        globe->serverByteStringVision = 17;
        globe->isSendBatch = true;
        globe->isOnLine = false; // the sending thread a test starts only waits
        NotificationCenter::defaultCenter().addObserver(this, globe->CENTER_SOCKET_COMPLETE,
                                                        [this](const Notification&) { ++posted; });
    }
    // The observer's lambda captures this fixture, so it must be gone before the fixture is
    // destroyed.
    void TearDown() override { NotificationCenter::defaultCenter().removeObserver(this); }

    // The request goes out as the link starts it, a GPS report when Globe says so or else the head
    // record, and is answered.
    void arrive(const QByteArray& answer) {
        // A GPS report leaves the head record alone; taking it here would make the answer settle a
        // record that was never sent.
        if (!globe->isSendGPS) {
            ASSERT_TRUE(service->takeHeadForSending());
        }
        ASSERT_TRUE(RequestFlow::begin(QStringLiteral("request"), RequestPurpose::Page));
        // The answer is handed over whole and without a socket, and it is worked through before
        // the call returns, so tests can check the results on the next line.
        client->readComplete(answer);
    }
    static QByteArray answerPage(bool autoSend, const QByteArray& message = {}) {
        PageStreamBuilder builder;
        builder.header(XMLEntity());
        if (!message.isEmpty())
            builder.message(message);
        ButtonEntity next;
        // A button of type 17 is what makes the page ask for the next record by itself; type 1
        // does not.
        next.type = autoSend ? 17 : 1;
        next.value = QStringLiteral("Next");
        return builder.add(next).data();
    }

    TCPSocketClient* client = TCPSocketClient::getInstall();
    int posted = 0;
};

TEST_F(BatchAnswer, AnAnswerWithoutAMessageTakesTheRecordOutAndStartsTheThread) {
    globe->sendBatchDataIndex = 0;
    arrive(answerPage(true));
    EXPECT_EQ(BatchFileFixture::read(batchFile()).records, QList<QByteArray>{"save?q=2&_bi=20260101120100"});
    EXPECT_EQ(globe->sendBatchDataIndex, 1);
    EXPECT_TRUE(globe->isBatchThreadStarted);
    EXPECT_TRUE(globe->batchThread.get());
    // The answer to a stored record is not announced as a completed page, so the screen is not
    // changed by it.
    EXPECT_EQ(posted, 0);
    EXPECT_FALSE(globe->isCommit);
}

TEST_F(BatchAnswer, WithoutAutomaticSendingNoThreadStarts) {
    // SetUp leaves isAutoSendNextBatch on, so it is the missing type 17 button that keeps the
    // thread from starting. The record is taken out all the same.
    arrive(answerPage(false));
    EXPECT_EQ(BatchFileFixture::read(batchFile()).records.size(), 1);
    EXPECT_FALSE(globe->isBatchThreadStarted);
}

TEST_F(BatchAnswer, AnAnswerWithAMessageKeepsTheRecordFirst) {
    globe->sendBatchDataIndex = 2;
    // Raised beforehand so that the test can see the message lower it.
    globe->isSendBatchSuccess = true;
    // The page does carry the type 17 button, yet the message wins: no thread is started and the
    // record stays.
    arrive(answerPage(true, "Server busy"));
    EXPECT_EQ(BatchFileFixture::read(batchFile()).records.size(), 2);
    // It stays the record in flight: the retry sends it again.
    EXPECT_EQ(globe->sendBatchDataIndex, 2);
    EXPECT_FALSE(globe->isSendBatchSuccess);
    EXPECT_FALSE(globe->isBatchThreadStarted);
    EXPECT_EQ(posted, 0);
}

// A GPS report gone out between two records: its answer, a page or a message, takes no record out
// of the file, stops none of those that go by themselves and tells of no failed record.
TEST_F(BatchAnswer, AGpsReportsAnswerLeavesTheRecordsAsTheyWere) {
    QTimer sendTimer;
    globe->gpsSendTimer = QPointer<QTimer>(&sendTimer);
    int batchErrors = 0;
    NotificationCenter::defaultCenter().addObserver(this, QStringLiteral("SEND_BATCH_ERROR"),
                                                    [&](const Notification&) { ++batchErrors; });
    for (const QByteArray& message : {QByteArray(), QByteArray("GPS refused")}) {
        SCOPED_TRACE(message.isEmpty() ? "a page" : "a message");
        // Set again on each pass, since the first answer ends the GPS report and lowers this flag.
        globe->isSendGPS = true;
        globe->isSendingBatchData = true;
        globe->isAutoSendNextBatch = true;
        globe->isSendBatchSuccess = true;
        globe->sendBatchDataIndex = 1;
        // The page has no type 17 button on purpose. For a record's answer that would end
        // automatic sending; here the flag has to stay up.
        arrive(answerPage(false, message));
        EXPECT_EQ(BatchFileFixture::read(batchFile()).records.size(), 2);
        EXPECT_EQ(globe->sendBatchDataIndex, 1);
        EXPECT_TRUE(globe->isAutoSendNextBatch);
        EXPECT_TRUE(globe->isSendBatchSuccess);
        EXPECT_TRUE(globe->isSendBatch);
        EXPECT_FALSE(globe->isShowCacheDialog);
        EXPECT_FALSE(globe->isSendGPS);
        EXPECT_EQ(batchErrors, 0);
        EXPECT_EQ(posted, 0);
    }
    // The timer is a local of this test, so Globe lets go of it here.
    globe->gpsSendTimer = QPointer<QTimer>();
    globe->isSendingBatchData = false;
}

// A full disk has no room for the file without its answered head: the answered records are sent
// no more, the next goes, and the file loses them at its first write with room.
TEST_F(BatchAnswer, AnsweredRecordsAFullDiskKeepsInTheFileGoNoMore) {
    const QByteArray third = "save?q=3&_bi=20260101120200";
    storeRecords({"save?q=1&_bi=20260101120000", "save?q=2&_bi=20260101120100", third});
    const BatchFileFixture stored = BatchFileFixture::read(batchFile());
    // Room for a file of the 64-byte header and nothing after it.
    constexpr rlim_t headerOnly = 64;
    {
        // The limit holds until the end of this block. A file with even one record exceeds 64
        // bytes, so rewriting the batch file fails while reading it still works.
        const FileSizeLimit fullDisk(headerOnly);
        arrive(answerPage(true));
        // The first record is answered but still in the file, so the service has to remember that
        // and offer the second.
        EXPECT_EQ(service->getBatchDataFromRstFile(),
                  std::optional<QByteArray>("save?q=2&_bi=20260101120100"));
        arrive(answerPage(true));
        EXPECT_EQ(BatchFileFixture::read(batchFile()).records, stored.records) << "the disk took no write";
        EXPECT_EQ(service->getBatchDataFromRstFile(), std::optional(third));
        EXPECT_FALSE(service->isEmpty());
        EXPECT_TRUE(globe->isSendBatchSuccess) << "the next record may go";
    }
    // The count is asked before the file is read: this call is the first chance to write with
    // room, and it drops the two answered records, leaving one.
    EXPECT_EQ(service->getbatchDataCount(), 1);
    EXPECT_EQ(BatchFileFixture::read(batchFile()).records, QList<QByteArray>{third});
    {
        const FileSizeLimit fullDisk(headerOnly);
        arrive(answerPage(true));
    }
    // With the last record answered there is nothing to write, and deleting the file needs no
    // room, so it goes even under the limit.
    EXPECT_FALSE(QFile::exists(batchFile()));
}

// Once there is room again, the answered records a full disk kept in the file leave it at the
// next record sent, at a tick of the network check, or by themselves a few seconds later, without a
// write of anything else: a restart then sends none of them again.
TEST_F(BatchAnswer, AnsweredRecordsLeaveTheFileAtTheNextChanceWithRoom) {
    const QByteArray second = "save?q=2&_bi=20260101120100";
    const QByteArray third = "save?q=3&_bi=20260101120200";
    // The lambdas reach the service through this when they are called, so they see the instance
    // fetched after the previous row's restart.
    const struct {
        const char* name;
        std::function<void()> chance;
    } cases[] = {
        {"the next record sent", [this] { EXPECT_TRUE(service->takeHeadForSending()); }},
        {"a tick of the network check",
         [] {
             // A failing probe and a sleeper that stops at once make this exactly one tick.
             NetWorkChecking::getInstall()->checkNetWork1([] { return false; },
                                                          [](std::chrono::milliseconds) { return false; });
         }},
        {"nothing but time",
         [this] { waitUntil([this] { return BatchFileFixture::read(batchFile()).records.size() == 2; }); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        storeRecords({"save?q=1&_bi=20260101120000", second, third});
        {
            const FileSizeLimit fullDisk(64);
            arrive(answerPage(false));
        }
        ASSERT_EQ(BatchFileFixture::read(batchFile()).records.size(), 3) << "the disk took no write";
        c.chance();
        EXPECT_EQ(BatchFileFixture::read(batchFile()).records, (QList<QByteArray>{second, third}));
        // A new instance knows only what the file says. Had the answered record still been stored,
        // the new one would offer it again.
        ProcessInstance<BatchRstService>::restart();
        service = BatchRstService::getInstall();
        EXPECT_EQ(service->getBatchDataFromRstFile(), std::optional(second));
    }
}

TEST_F(BatchAnswer, TheLastAnswerTakesTheFileAndClearsTheBatchFlags) {
    storeRecords({"save?q=3&_bi=20260101120200"});
    // Raises the batch flags, so that the checks below show them being cleared by the answer.
    service->startSendBatchData();
    ASSERT_TRUE(service->getBatchDataFromRstFile());
    arrive(answerPage(true));
    EXPECT_FALSE(QFile::exists(batchFile()));
    for (const auto* flag : {&globe->isSendBatch, &globe->isSendingBatchData, &globe->isBatchThreadStarted,
                             &globe->isSendBatchSuccess})
        EXPECT_FALSE(*flag);
    // The thread object outlives its flag. Its loop ends as the file is gone, and waiting for it
    // here keeps it from running into the next test.
    QThread* thread = globe->batchThread.get();
    ASSERT_TRUE(thread);
    EXPECT_TRUE(thread->wait(5000));
}

} // namespace
