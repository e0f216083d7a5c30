/*
 * Checks the frames that the client's write() puts on its channel: how a text is cut, what the
 * header holds, when the payload is encrypted and which requests send nothing. The fixture hooks a
 * recording channel into the client, a test sets flags or counters and calls write(), and frames()
 * parses the recorded bytes back into fields. Client and globe outlive a single test, so settings
 * such as aes, isFirstRequest and the request id stay as the last test left them.
 */
#include "FrameBuilder.h"
#include "FrameFakes.h"

#include "core/Globe.h"
#include "core/RWFile.h"
#include "pagelink/File.h"
#include "pagelink/FileEntity.h"
#include "pagelink/FrameWriter.h"
#include "pagelink/TCPSocketClient.h"

#include <gtest/gtest.h>

namespace {

const QByteArray kKey = QByteArrayLiteral("0123456789abcdefghijklmnopqrstuv");

class FrameWriterTest : public ::testing::Test {
protected:
    void SetUp() override {
        client->channel = &channel;
        globe->timeout = 30;
        globe->fileuploadtimeout = 90;
        RWFile::getInstance()->copyFile();
        RWFile::getInstance()->writePropertiesToFile(QStringLiteral("aes_key"), QString::fromLatin1(kKey));
    }
    void TearDown() override {
        // The channel is a member of the fixture and dies with it, while the client lives on, so
        // its pointer has to be cleared here.
        client->channel = nullptr;
        globe->currentDownloadFile = std::shared_ptr<File>();
    }

    QList<ReadFrame> frames() const { return readFrames(channel.written); }

    TCPSocketClient* client = TCPSocketClient::getInstall();
    Globe* globe = Globe::getInstall();
    RecordingChannel channel;
};

TEST_F(FrameWriterTest, PayloadIsCutIntoSlicesWithAClosingFrame) {
    struct Case {
        qsizetype length;
        QList<qsizetype> slices;
    };
    // The frame count is length / 65535 + 1: 65536 gives slices of 65535 and 1, and the exact
    // multiple 65535 also gives two frames, the second one empty.
    const QList<Case> cases = {
        {0, {0}}, {1, {1}}, {65535, {65535, 0}}, {65536, {65535, 1}}, {2 * 65535 + 7, {65535, 65535, 7}}};
    for (const Case& c : cases) {
        // Assigning in place clears the recording but keeps the address the client points to.
        channel = RecordingChannel();
        const QString text(c.length, QLatin1Char('a'));
        ASSERT_TRUE(client->write(text, false));
        const QList<ReadFrame> written = frames();
        ASSERT_EQ(written.size(), c.slices.size()) << c.length;
        EXPECT_EQ(client->sendMsgTotalPackage, c.slices.size());
        QByteArray joined;
        for (qsizetype i = 0; i < written.size(); ++i) {
            EXPECT_EQ(written[i].payload.size(), c.slices[i]) << c.length << " frame " << i;
            EXPECT_EQ(written[i].total, c.slices.size());
            EXPECT_EQ(written[i].current, i + 1);
            EXPECT_EQ(written[i].end, 0x03);
            joined += written[i].payload;
        }
        EXPECT_EQ(joined, text.toLatin1());
        EXPECT_EQ(channel.writes.size(), c.slices.size()) << "one write per frame";
    }
}

TEST_F(FrameWriterTest, EmptyPayloadIsOneFourteenByteFrame) {
    client->setRequestID(300);
    ASSERT_TRUE(client->write(QString(), false));
    // 0x11 is version 17, 012c the request id 300, 06 the flags, 02 the ack, the 01 after it the
    // kind; a zero length and the end byte follow.
    const QByteArray expected = QByteArray::fromHex("0211010101 2c 01 01 06 02 01 0000 03");
    EXPECT_EQ(channel.written.toHex(' '), expected.toHex(' '));
    EXPECT_EQ(globe->serverByteStringVision.load(), 17);
    EXPECT_EQ(channel.writeTimeouts, QList<int>{30});
}

TEST_F(FrameWriterTest, HeaderCarriesRequestIdAndFrameCounter) {
    client->setRequestID(300);
    client->setAutoID(0);
    // 70000 characters make slices of 65535 and 4465. Without the advance flag both frames share
    // one request id, while the counter steps before each frame, from 0 to 1 and 2.
    ASSERT_TRUE(client->write(QString(70000, QLatin1Char('x')), false));
    const QList<ReadFrame> written = frames();
    ASSERT_EQ(written.size(), 2);
    for (int i = 0; i < 2; ++i) {
        EXPECT_EQ(written[i].requestId, 0x012C);
        EXPECT_EQ(written[i].counter, i + 1);
        EXPECT_EQ(written[i].start, 0x02);
        EXPECT_EQ(written[i].version, 17);
        EXPECT_EQ(written[i].command, 1);
        EXPECT_EQ(written[i].ack, 2);
        EXPECT_EQ(written[i].kind, 1);
    }
    EXPECT_EQ(channel.written.mid(4, 2), QByteArray::fromHex("012c"));
}

TEST_F(FrameWriterTest, AdvanceFlagAdvancesTheRequestIdForEveryFrame) {
    // The id steps before each frame: 65535 becomes 65536, and the next step wraps to 1. The empty
    // closing frame uses up an id too.
    client->setRequestID(65535);
    ASSERT_TRUE(client->write(QString(65535, QLatin1Char('x')), true));
    const QList<ReadFrame> written = frames();
    ASSERT_EQ(written.size(), 2);
    EXPECT_EQ(written[0].requestId, 0); // 65536 keeps its low 16 bits
    EXPECT_EQ(written[1].requestId, 1);
}

TEST_F(FrameWriterTest, CountersWrapAfter65536) {
    client->setAutoID(65535);
    EXPECT_EQ(client->getAutoID(), 65536);
    EXPECT_EQ(client->getAutoID(), 1);
    client->setRequestID(65536);
    // Passing false reads the id without stepping it; the step after 65536 leads to 1, not 0.
    EXPECT_EQ(client->getRequestID(false), 65536);
    EXPECT_EQ(client->getRequestID(true), 1);
}

TEST_F(FrameWriterTest, PayloadIsEncryptedWholeOnceAnAnswerWasAssembled) {
    client->aes = 5;
    globe->isFirstRequest = false;
    const QString text = QStringLiteral("page?_si=ia1&_ri=2");
    ASSERT_TRUE(client->write(text, false));
    const QList<ReadFrame> written = frames();
    ASSERT_EQ(written.size(), 1);
    EXPECT_EQ(written[0].flags, 5);
    EXPECT_EQ(written[0].payload, aesEcbZeroFill(text.toUtf8(), kKey));
}

TEST_F(FrameWriterTest, FirstRequestAndClearFlagsGoUnencrypted) {
    const QByteArray text = QByteArrayLiteral("page?a=1");
    struct Case {
        int aes;
        bool firstRequest;
    };
    // Each case breaks one of the two conditions for encryption, aes 5 and a request that is not
    // the first. The flags carry aes either way, so a 5 there does not prove an encrypted payload.
    for (const Case& c : {Case{6, false}, Case{5, true}}) {
        channel = RecordingChannel();
        client->aes = c.aes;
        globe->isFirstRequest = c.firstRequest;
        ASSERT_TRUE(client->write(QString::fromLatin1(text), false));
        EXPECT_EQ(frames().at(0).payload, text);
        EXPECT_EQ(frames().at(0).flags, c.aes);
    }
}

TEST_F(FrameWriterTest, DownloadCarriesEncodeNibbleAndKind) {
    client->isDownload = true;
    auto entity = std::make_shared<FileEntity>();
    // The low nibble of encode becomes the high nibble of the flags: 0x23 gives 3, and 3 << 4 with
    // aes 6 is 0x36.
    entity->encode = 0x23;
    globe->currentDownloadFile = std::make_shared<File>(entity);
    ASSERT_TRUE(client->write(QStringLiteral("file.bmp"), false));
    const ReadFrame frame = frames().at(0);
    EXPECT_EQ(frame.flags, 0x36);
    EXPECT_EQ(frame.kind, 2);
    EXPECT_TRUE(globe->isPreviousDownloadFileRequest);

    // A failed download leaves its nibble in the flags of the next request.
    channel = RecordingChannel();
    client->isDownload = false;
    ASSERT_TRUE(client->write(QStringLiteral("page"), false));
    EXPECT_EQ(frames().at(0).flags, 0x36);
    EXPECT_EQ(frames().at(0).kind, 1);
    EXPECT_FALSE(globe->isPreviousDownloadFileRequest);
}

TEST_F(FrameWriterTest, RefusedRequestsWriteNothing) {
    globe->cp = QStringLiteral("932");
    EXPECT_FALSE(client->write(QStringLiteral("\uD55C"), false)) << "Hangul is not in code page 932";
    // The code page is put back so that the missing channel alone can refuse the next text.
    globe->cp = QString();
    client->channel = nullptr;
    EXPECT_FALSE(client->write(QStringLiteral("a"), false));
    EXPECT_TRUE(channel.written.isEmpty());
}

TEST_F(FrameWriterTest, PayloadOverTheFrameLimitIsRefused) {
    // One character below the limit fills 254 slices and leaves 65534 for frame 255. At the limit
    // the empty closing frame would be number 256, so there is no total and nothing is sent.
    const qsizetype limit = qsizetype(255) * 65535;
    EXPECT_EQ(FrameWriter::frameTotal(limit - 1, 65535), 255);
    EXPECT_EQ(FrameWriter::frameTotal(limit, 65535), std::nullopt);
    EXPECT_FALSE(client->write(QString(limit, QLatin1Char('a')), false));
    EXPECT_TRUE(channel.written.isEmpty());
    ASSERT_TRUE(client->write(QString(limit - 1, QLatin1Char('a')), false));
    EXPECT_EQ(frames().size(), 255);
    EXPECT_EQ(frames().last().payload.size(), 65534);
}

} // namespace
