/*
 * Feeds TCPSocketClient with chunks of framed answers and checks when an answer counts as
 * finished, what payload it yields and what it changes in the client and Globe. Frames come from
 * the builder helpers, deliver() passes the chunks to readChunk() and sorts the results into
 * completed answers and failures, and a RecordingChannel notes the reads and disconnects that the
 * client asks for. Client and Globe are shared by the tests, so newAnswer() has to come between
 * two answers within one test, and a test sets the flags it depends on.
 */
#include "FrameBuilder.h"
#include "FrameFakes.h"

#include "core/Globe.h"
#include "core/RWFile.h"
#include "pagelink/TCPSocketClient.h"

#include <gtest/gtest.h>

#include <functional>

namespace {

using Outcome = FrameAssembler::Outcome;

// The key has 32 bytes, as AES-256 needs. SetUp stores it in the properties, so that the client
// decrypts with the key these tests encrypt with.
const QByteArray kKey = QByteArrayLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZ012345");

class FrameReaderTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The client outlives each test, so bytes left from an earlier answer have to go before
        // the first chunk arrives.
        client->reception.clear();
        client->channel = &channel;
        RWFile::getInstance()->copyFile();
        RWFile::getInstance()->writePropertiesToFile(QStringLiteral("aes_key"), QString::fromLatin1(kKey));
    }
    // The channel is a member of the test object, which is destroyed after each test, while the
    // client lives on; the pointer must not outlast it.
    void TearDown() override { client->channel = nullptr; }

    // A fresh request: what the sender does before each write.
    void newAnswer() {
        client->reception.clear();
        // Assigning a new value in place resets the counts while the address that the client holds
        // stays valid.
        channel = RecordingChannel();
        completed = 0;
        failures.clear();
    }
    // Each answer read is counted as completed or as a failure, and kept as the last one.
    void deliver(const QList<QByteArray>& chunks) {
        for (const QByteArray& chunk : chunks) {
            // An empty result means that the answer is still unfinished and the client has asked
            // for another read, so it counts neither as completed nor as a failure.
            const std::optional<FrameAssembler::Answer> answer = client->readChunk(chunk);
            if (!answer)
                continue;
            lastAnswer = *answer;
            if (answer->outcome == Outcome::Assembled)
                ++completed;
            else
                failures.append(answer->outcome);
        }
    }

    TCPSocketClient* client = TCPSocketClient::getInstall();
    Globe* globe = Globe::getInstall();
    RecordingChannel channel;
    int completed = 0;
    QList<Outcome> failures;
    FrameAssembler::Answer lastAnswer;
};

// A small answer of three frames whose payloads hold the bytes that make the reader try to cut.
const QList<WireFrame> kSmallFrames = {{3, 1, 0, QByteArray("ab\x03", 3)},
                                       {3, 2, 0,
                                        QByteArray("c\x00\x03"
                                                   "d",
                                                   4)},
                                       {3, 3, 0, QByteArray()}};
const QByteArray kSmallPayload("ab\x03"
                               "c\x00\x03"
                               "d",
                               7);

QByteArray smallAnswer() {
    QByteArray bytes;
    for (const WireFrame& frame : kSmallFrames)
        bytes += buildFrame(frame);
    return bytes;
}

TEST_F(FrameReaderTest, AnswerSplitAnywhereAssemblesTheSamePayload) {
    const QByteArray answer = smallAnswer();
    // Tries each pair of cut points. Where both are equal the answer comes in two chunks,
    // otherwise in three, and no chunk is ever empty.
    for (qsizetype first = 1; first < answer.size(); ++first) {
        for (qsizetype second = first; second < answer.size(); ++second) {
            newAnswer();
            QList<QByteArray> chunks = {answer.left(first)};
            if (second > first)
                chunks.append(answer.mid(first, second - first));
            chunks.append(answer.mid(second));
            deliver(chunks);
            ASSERT_EQ(completed, 1) << first << "," << second;
            EXPECT_EQ(lastAnswer.payload, kSmallPayload) << first << "," << second;
            // The last frame has no payload but still counts as one of the three announced.
            EXPECT_EQ(client->reception.saveCompleteData().size(), 3);
            EXPECT_EQ(channel.disconnects, 1);
            // The final chunk completes the answer, so it must not lead to another read: three
            // chunks give two reads.
            EXPECT_EQ(channel.readTimeouts.size(), chunks.size() - 1) << "one read per unfinished chunk";
        }
    }
}

TEST_F(FrameReaderTest, FramesInOneChunkAreCutInOnePassAndRepeatsHeldOnce) {
    const QByteArray first = buildFrame(kSmallFrames[0]);
    const QByteArray second = buildFrame(kSmallFrames[1]);
    const QByteArray last = buildFrame(kSmallFrames[2]);
    // The second and third deliveries repeat whole frames, within one chunk and across chunks. A
    // repeat with the same bytes is ignored instead of being counted as a further frame.
    const QList<QList<QByteArray>> deliveries = {
        {first + second + last},
        {first + first + second + second + last},
        {first, first + second, second + last},
    };
    for (const QList<QByteArray>& chunks : deliveries) {
        newAnswer();
        deliver(chunks);
        ASSERT_EQ(completed, 1);
        EXPECT_EQ(client->reception.saveCompleteData(), (QList<QByteArray>{first, second, last}));
        EXPECT_EQ(lastAnswer.payload, kSmallPayload);
        EXPECT_EQ(client->reception.totalPackage(), 3);
    }
}

TEST_F(FrameReaderTest, EndByteDecidesWhenCuttingIsTried) {
    struct Case {
        char lastEnd;
        bool completes;
    };
    // The reader looks at the last byte received: 0x03 or 0x00 makes it try to cut frames. With
    // 0x7F it asks for another read, although both frames are there in full.
    for (const Case& c : {Case{'\x03', true}, Case{'\x00', true}, Case{'\x7F', false}}) {
        newAnswer();
        // The first frame's wrong end byte does not matter: it is cut by its length.
        const QByteArray answer =
            buildFrame({2, 1, 0, "abc", 0, 0, 1, 'Z'}) + buildFrame({2, 2, 0, "de", 0, 0, 1, c.lastEnd});
        deliver({answer});
        EXPECT_EQ(completed, c.completes ? 1 : 0) << int(c.lastEnd);
        EXPECT_EQ(channel.readTimeouts.size(), c.completes ? 0 : 1);
        if (c.completes) {
            EXPECT_EQ(lastAnswer.payload, QByteArray("abcde"));
        }
    }
}

// The flag 0x01 stands for encryption and 0x08 for compression, and 0x09 combines them. The
// earlier frame carries different flags in each case, which must have no effect.
TEST_F(FrameReaderTest, LastFrameFlagsSayHowToRead) {
    const QByteArray page = QByteArray("\r\n\x01page text ", 13).repeated(40);
    struct Case {
        int earlierFlags;
        int lastFlags;
        QByteArray sent;
    };
    const QList<Case> cases = {
        {0x00, 0x09, aesEcbZeroFill(zlibCompress(page), kKey)},
        {0x00, 0x08, zlibCompress(page)},
        {0x09, 0x00, page},
        {0x08, 0x01, aesEcbZeroFill(page, kKey)},
    };
    for (const Case& c : cases) {
        newAnswer();
        // Cutting the sent bytes in half across two frames shows that decryption and inflation
        // work on the joined payload, not frame by frame.
        const qsizetype half = c.sent.size() / 2;
        deliver({buildFrame({2, 1, c.earlierFlags, c.sent.left(half)}) +
                 buildFrame({2, 2, c.lastFlags, c.sent.mid(half)})});
        ASSERT_EQ(completed, 1) << c.lastFlags;
        // The page has 13 * 40 = 520 bytes, no multiple of 16, so the encrypted-only case comes
        // back with its block fill, 528 bytes long. With 0x09 the fill lies behind the compressed
        // stream, and inflating yields the exact page.
        const QByteArray expected = c.lastFlags == 0x01 ? aesEcbDecrypt(c.sent, kKey) : page;
        EXPECT_EQ(lastAnswer.payload, expected) << c.lastFlags;
        // A payload starting with CR LF and 0x01 is taken for a page, in contrast to the file
        // bytes of AssembledAnswerSwitchesToEncryptedRequests.
        EXPECT_FALSE(TCPSocketClient::isFileDream(lastAnswer.payload));
    }
}

// The server fills the last cipher block, so an encrypted answer of another length was cut.
TEST_F(FrameReaderTest, EncryptedAnswerCutWithinACipherBlockIsAReadFailure) {
    // The text fills two blocks exactly, 32 bytes. The 21 bytes sent first end inside the second
    // block, and the tail makes 36, which is no multiple of 16 either.
    const QByteArray whole = aesEcbZeroFill(QByteArray("0123456789abcdef0123456789abcdef"), kKey);
    deliver({buildFrame({1, 1, 0x01, whole.left(21)})});
    EXPECT_EQ(completed, 0);
    EXPECT_EQ(failures, QList<Outcome>{Outcome::DecryptFailed});
    newAnswer();
    deliver({buildFrame({1, 1, 0x01, whole + "tail"})});
    EXPECT_EQ(failures, QList<Outcome>{Outcome::DecryptFailed});
    newAnswer();
    deliver({buildFrame({1, 1, 0x01, whole})});
    ASSERT_EQ(completed, 1);
    EXPECT_EQ(lastAnswer.payload, QByteArray("0123456789abcdef0123456789abcdef"));
}

TEST_F(FrameReaderTest, AssembledAnswerSwitchesToEncryptedRequests) {
    // Both values differ from the ones expected afterwards, so the test sees the change that a
    // completed answer makes.
    client->aes = 0x36;
    globe->isFirstRequest = true;
    deliver({buildAnswer("file bytes", 0)});
    ASSERT_EQ(completed, 1);
    EXPECT_EQ(client->aes, 5);
    EXPECT_FALSE(globe->isFirstRequest);
    EXPECT_TRUE(TCPSocketClient::isFileDream(lastAnswer.payload));
}

TEST_F(FrameReaderTest, MissingFrameIsAReadFailureThatKeepsThePreviousState) {
    deliver({buildAnswer("previous", 0)});
    // These values are set after the first answer, because its completion would overwrite them
    // with 5 and false.
    client->aes = 6;
    globe->isFirstRequest = true;
    newAnswer();
    // Frame 3 of 3 ends the reception, but only two frames are held. The mismatch closes the
    // connection and leaves the client's mode and the first-request flag alone.
    deliver({buildFrame({3, 1, 0, "a"}) + buildFrame({3, 3, 0, "c"})});
    EXPECT_EQ(completed, 0);
    EXPECT_EQ(failures, QList<Outcome>{Outcome::FrameCountMismatch});
    EXPECT_EQ(channel.disconnects, 1);
    EXPECT_EQ(client->aes, 6);
    EXPECT_TRUE(globe->isFirstRequest);
}

TEST_F(FrameReaderTest, BrokenCompressedAnswerIsAReadFailureWithAnEmptyAnswer) {
    deliver({buildFrame({1, 1, 0x08, "not a zlib stream"})});
    EXPECT_EQ(completed, 0);
    EXPECT_EQ(failures, QList<Outcome>{Outcome::InflateFailed});
    // The bytes that could not be inflated are not handed on as a payload.
    EXPECT_TRUE(lastAnswer.payload.isEmpty());
}

TEST_F(FrameReaderTest, AnswersBeyondTheFormatOrTheInflationLimitAreRefusedAtOnce) {
    // The first 13 bytes of a frame announce a payload of 65535 bytes that never ends properly, so
    // the reader keeps collecting.
    const QByteArray frameHeadOnly = buildFrame({2, 1, 0, QByteArray(65535, 'p')}).left(13);
    // One byte beyond the limit is enough. Zeros compress very well, so the answer itself stays
    // small and only its inflated size can cause the refusal.
    const QByteArray bomb = zlibCompress(QByteArray(FrameAssembler::maxInflatedBytes + 1, '\0'));
    struct Case {
        const char* name;
        // The chunks are made by a function so that the big list exists only while its own case
        // runs.
        std::function<QList<QByteArray>()> chunks;
        Outcome outcome;
    };
    const QList<Case> cases = {
        {"two frames under one number",
         [] {
             // Both frames claim number 1 but differ in content, so the second is no harmless
             // repeat as in FramesInOneChunkAreCutInOnePassAndRepeatsHeldOnce.
             return QList<QByteArray>{buildFrame({2, 1, 0, "first"}), buildFrame({2, 1, 0, "other"})};
         },
         Outcome::FrameCountMismatch},
        {"more bytes than 255 full frames",
         [&] {
             QList<QByteArray> chunks{frameHeadOnly};
             const QByteArray filler(1 << 20, 'p');
             // The loop goes on until the total has passed the limit, so only the last chunk
             // crosses it and exactly one failure is reported. The filler ends in p, which does
             // not trigger cutting.
             for (qsizetype sent = frameHeadOnly.size(); sent <= FrameAssembler::maxAnswerBytes;
                  sent += filler.size())
                 chunks.append(filler);
             return chunks;
         },
         Outcome::TooLarge},
        {"a stream inflating past the limit", [&] { return QList<QByteArray>{buildAnswer(bomb, 0x08)}; },
         Outcome::TooLarge},
    };
    for (const Case& c : cases) {
        newAnswer();
        deliver(c.chunks());
        EXPECT_EQ(completed, 0) << c.name;
        EXPECT_EQ(failures, QList<Outcome>{c.outcome}) << c.name;
        EXPECT_EQ(channel.disconnects, 1) << c.name;
        // A refused answer must also give up the bytes collected so far.
        EXPECT_TRUE(client->reception.recevierDataArray().isEmpty()) << c.name;
    }
}

TEST_F(FrameReaderTest, ReadWaitsWithTheTimeoutOfTheRequestKind) {
    globe->timeout = 20;
    globe->fileuploadtimeout = 120;
    client->isFileUpload = false;
    // Neither chunk completes an answer, so each leads to one read, whose timeout is chosen by the
    // flag at that moment: 20 for a plain request, 120 for an upload.
    deliver({QByteArray("\x02\x11", 2)});
    client->isFileUpload = true;
    deliver({QByteArray("\x01", 1)});
    EXPECT_EQ(channel.readTimeouts, (QList<int>{20, 120}));
    // The client is shared with the other tests, so the upload flag is put back.
    client->isFileUpload = false;
}

TEST_F(FrameReaderTest, DownloadReportsItsLastFrames) {
    globe->isPreviousDownloadFileRequest = true;
    int nextToLast = 0;
    QList<char> completeBytes;
    client->hooks.downloadFramesComplete = [&] { ++nextToLast; };
    // The hook receives the last byte of the answer, here the end byte 0x03 of the second frame,
    // and must be called exactly once.
    client->hooks.downloadAnswerComplete = [&](char last) { completeBytes.append(last); };
    deliver({buildFrame({2, 1, 0, "ab"}), buildFrame({2, 2, 0, "c"})});
    EXPECT_EQ(completed, 1);
    // The test asks for at least one call of this hook and leaves the exact number open.
    EXPECT_GE(nextToLast, 1);
    EXPECT_EQ(completeBytes, QList<char>{'\x03'});
}

} // namespace
