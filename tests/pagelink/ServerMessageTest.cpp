/*
 * Turns message texts sent by the server into a shown text plus an error code, and checks the
 * result at two levels. The plain tests call ServerMessageCodes::messageValueSwitch with raw bytes
 * and their own lookup functions. The parameterized tests build a whole page stream, decode it and
 * look at the message entity behind the page head. They also check what decoding leaves in Globe,
 * TCPSocketClient and NotificationCenter, which are reached through shared instances, so flags are
 * set before the decode and observers are removed after each test.
 */
#include "BatchFileFixture.h"
#include "DecodeFixture.h"

#include "core/DataRoot.h"
#include "core/NotificationCenter.h"
#include "core/Tools.h"
#include "pagelink/BatchRstService.h"
#include "pagelink/RequestFlow.h"
#include "pagelink/ServerMessageCodes.h"
#include "pagelink/TCPSocketClient.h"

#include <QDir>
#include <QFile>
#include <QThread>
#include <QTimer>

namespace {

// The server's fixed texts as it sends them, in its Japanese code page.
struct FixedCase {
    // Hex digits keep the raw bytes independent of the encoding in which this source file is
    // saved.
    const char* hex;
    const char* key;
    // Empty where the text has a key but no code; the caller's error code must then stay as it
    // was.
    const char* code;
};
// The order counts: tests pick rows 0, 3 and 6 by index, and a shortened text matches the first
// row it begins.
const FixedCase fixedCases[] = {
    {"584D4C2D95B69640B4D7B0", "parse_error_page", "0005"},
    {"B1CCDFD8B9B0BCAEDD97E18A4F", "application_exception_page", "0006"},
    {"976597CA8349815B836F815B", "buffsize_exception_page", ""},
    {"576562BBB0CADEB0C0B2D1B1B3C4", "webserver_timeout_page", "0008"},
    {"8F898AFA89BB83478389815B", "si_repeat_page", ""},
    {"495090DD92E88F6495A1", "ui_repeat_page", "0011"},
    {"90DA91B19094B5B0CADEB0", "connection_limit_page", "0009"},
    {"576562BBB0CADEB0B4D7B0", "webserver_error_page", "0007"},
    {"83438393835E815B836C836283678B9691F896B382B5", "internet_forbidden", "0010"},
    {"CCA7B2D982CD91B68DDD82B582DC82B982F1", "file_notfound_page", ""},
};

// The first lookup answers with the key itself in the text, so a result shows which key was asked
// for. The second gives an empty string for a code missing from the map, and the shown text then
// stays as it is. The map is captured by copy, so it outlives the argument.
MessageTextSources texts(QVariantMap stored = {}) {
    return {[](const QString& key) { return QStringLiteral("text of ") + key; },
            [stored](const QString& code) { return stored.value(code).toString(); }};
}

} // namespace

TEST(ServerMessageCodesTest, FixedTextsMapToTheirKeysAndCodes) {
    for (const FixedCase& c : fixedCases) {
        // A value no row uses, so that a row without a code can prove the call did not write here.
        QString errorCode = QStringLiteral("earlier");
        const QStringList shown =
            ServerMessageCodes::messageValueSwitch(QByteArray::fromHex(c.hex), errorCode, texts());
        EXPECT_EQ(shown, QStringList({QStringLiteral("text of ") + c.key, c.code})) << c.key;
        EXPECT_EQ(errorCode, *c.code ? QString::fromLatin1(c.code) : QStringLiteral("earlier")) << c.key;
    }
}

TEST(ServerMessageCodesTest, ABeginningMatchesTheFirstTextItBegins) {
    const QByteArray timeout = QByteArray::fromHex(fixedCases[3].hex);
    struct Case {
        QByteArray message;
        QString code;
    };
    // The first six bytes of row 3 also begin row 7, and the earlier row wins, giving 0008 and not
    // 0007. Empty bytes begin any text, so row 0 answers with 0005. One byte more than the full
    // text matches no row and brings no code.
    for (const Case& c : {Case{timeout.left(6), QStringLiteral("0008")},
                          Case{QByteArray(), QStringLiteral("0005")}, Case{timeout + "x", QString()}}) {
        QString errorCode;
        const QStringList shown = ServerMessageCodes::messageValueSwitch(c.message, errorCode, texts());
        // An assertion, because the next line would read past the end of an empty list.
        ASSERT_EQ(shown.size(), 2);
        EXPECT_EQ(shown[1], c.code) << c.message.toHex().toStdString();
    }
}

TEST(ServerMessageCodesTest, OtherTextsShowAsSent) {
    QString errorCode = QStringLiteral("0007");
    EXPECT_EQ(ServerMessageCodes::messageValueSwitch("Out of paper", errorCode, texts()),
              QStringList({QStringLiteral("Out of paper"), QString()}));
    // In Shift-JIS 82A0 and 82A2 are the two kana expected here, so an unmatched text is still
    // decoded before it is shown.
    EXPECT_EQ(ServerMessageCodes::messageValueSwitch(QByteArray::fromHex("82A082A2"), errorCode, texts()),
              QStringList({QStringLiteral("あい"), QString()}));
    // Neither unmatched text has touched the code of an earlier message.
    EXPECT_EQ(errorCode, QStringLiteral("0007"));
    // 82 opens a two-byte character but FF cannot complete it. Bytes that do not decode give an
    // empty list, not a pair of empty strings.
    EXPECT_TRUE(ServerMessageCodes::messageValueSwitch(QByteArray::fromHex("82FFFF80"), errorCode, texts())
                    .isEmpty());
}

TEST(ServerMessageCodesTest, StoredTextReplacesTheShownText) {
    QString errorCode;
    // The store is asked by code, not by key: 0005 is found here and its text replaces "text of
    // parse_error_page", while the code is still returned.
    const QVariantMap stored{{QStringLiteral("0005"), QStringLiteral("Ask the office")}};
    EXPECT_EQ(ServerMessageCodes::messageValueSwitch(QByteArray::fromHex(fixedCases[0].hex), errorCode,
                                                     texts(stored)),
              QStringList({QStringLiteral("Ask the office"), QStringLiteral("0005")}));
}

// Runs each parameterized test twice, with stream version 0 and with 17, since a message must come
// out the same in both.
class MessageEntityTest : public DecodeFixture, public ::testing::TestWithParam<int> {
protected:
    void SetUp() override { useVersion(GetParam()); }
    // The observers capture locals of a test body by reference; one left registered would write to
    // dead variables at a later post.
    void TearDown() override { NotificationCenter::defaultCenter().removeObserver(this); }
};

INSTANTIATE_TEST_SUITE_P(Versions, MessageEntityTest, ::testing::Values(0, 17));

TEST_P(MessageEntityTest, MessagePageCarriesTextAndCode) {
    int enabled = 0;
    NotificationCenter::defaultCenter().addObserver(this, QStringLiteral("enable_ui"),
                                                    [&](const Notification&) { ++enabled; });
    Globe* globe = Globe::getInstall();
    // The answer read is a stored record's.
    BatchFileFixture batch;
    batch.count = 1;
    batch.records = {"save?q=1&_bi=20260101120000"};
    const QString folder = DataRoot::documentsFolder(QStringLiteral("Batchs"));
    QDir().mkpath(folder);
    QFile file(folder + QStringLiteral("/batch.rst"));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(batch.bytes());
    // Closing flushes the buffered bytes, so the whole record is on disk before the service is
    // asked for it.
    file.close();
    ASSERT_TRUE(BatchRstService::getInstall()->takeHeadForSending());
    // Both flags are raised by hand so that the message has something to act on: the first must be
    // lowered by it, and with the second set isFileDownException must be raised.
    globe->isSendBatchSuccess = true;
    globe->isPreviousDownloadFileRequest = true;

    PageStreamBuilder builder = page();
    builder.message(QByteArray::fromHex(fixedCases[6].hex)).add(endMark());
    // The decode runs between answerArriving and answerSettled, as the handling of one answer.
    RequestFlow::answerArriving();
    PageArray decoded = decode(builder);
    RequestFlow::answerSettled();
    // Page head, message and end mark, which puts the message at index 1.
    ASSERT_EQ(decoded.size(), 3);
    expectEndMark(decoded);
    auto message = at<MessageEntity>(decoded, 1);
    ASSERT_TRUE(message);
    EXPECT_EQ(message->title, Tools::getLocalizedString(QStringLiteral("connection_limit_page")));
    EXPECT_EQ(message->value, QStringLiteral("0009"));
    EXPECT_EQ(TCPSocketClient::getInstall()->errorCode, QStringLiteral("0009"));
    EXPECT_TRUE(globe->hasMessage);
    EXPECT_EQ(enabled, 1);
    EXPECT_FALSE(globe->isSendBatchSuccess);
    EXPECT_TRUE(globe->isFileDownException);
}

TEST_P(MessageEntityTest, UnreadableMessageLeavesTextAndCodeAbsent) {
    PageStreamBuilder builder = page();
    builder.message(QByteArray::fromHex("82FFFF80"));
    PageArray decoded = decode(builder);
    ASSERT_EQ(decoded.size(), 2);
    // isNull is stricter than isEmpty: the text must be absent, not merely blank.
    EXPECT_TRUE(at<MessageEntity>(decoded, 1)->title.isNull());
    EXPECT_TRUE(at<MessageEntity>(decoded, 1)->value.isNull());
}

TEST_P(MessageEntityTest, BatchSendingLearnsOfTheMessage) {
    std::shared_ptr<MessageEntity> reported;
    // any_cast throws on another type, so the observer also checks that exactly a shared pointer
    // to a MessageEntity is posted.
    NotificationCenter::defaultCenter().addObserver(
        this, QStringLiteral("SEND_BATCH_ERROR"),
        [&](const Notification& n) { reported = std::any_cast<std::shared_ptr<MessageEntity>>(n.object); });
    Globe::getInstall()->isSendingBatchData = true;
    Globe::getInstall()->isInBatchSendController = true;
    PageStreamBuilder builder = page();
    builder.message("busy");
    decode(builder);
    EXPECT_FALSE(reported) << "the batch screen shows the message itself";

    Globe::getInstall()->isInBatchSendController = false;
    // The same stream is decoded again with only the controller flag changed, so that flag alone
    // decides whether the notification goes out.
    PageArray decoded = decode(builder);
    ASSERT_TRUE(reported);
    // Compares pointers: the posted message is the very object in the decoded page, not a copy.
    EXPECT_EQ(reported, at<MessageEntity>(decoded, 1));
    EXPECT_EQ(reported->title, QStringLiteral("busy"));
}

TEST_P(MessageEntityTest, GpsReportLearnsOfTheMessage) {
    Globe* globe = Globe::getInstall();
    QTimer sending;
    globe->gpsSendTimer = QPointer<QTimer>(&sending);
    QThread fileSending;
    // The thread has to be running, because Qt ignores an interruption request on a thread that is
    // not.
    fileSending.start();
    globe->gpsFileThread = QPointer<QThread>(&fileSending);
    globe->isSendGPS = true;
    globe->isGPSEffict = true;

    PageStreamBuilder builder = page();
    decode(builder.message("no position"));
    EXPECT_TRUE(globe->isSendingGPSException) << "the report is marked as failed";
    EXPECT_FALSE(globe->isSendGPS);
    EXPECT_FALSE(globe->isGPSEffict);
    // Must be read before the thread ends, since a finished thread no longer reports the request.
    EXPECT_TRUE(fileSending.isInterruptionRequested());
    EXPECT_FALSE(globe->gpsFileThread.present());
    // The request only sets a flag and does not leave the thread's event loop. Without quit and
    // wait the QThread would be destroyed while running, which aborts the program.
    fileSending.quit();
    fileSending.wait();
}
