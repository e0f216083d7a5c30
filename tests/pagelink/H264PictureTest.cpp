/*
 * Follows a picture through coding, decoding and storing: EnCode264 turns a QImage into an H.264
 * stream, DeCode264 turns a stream back into an image, and File writes the decoded image as BMP or
 * JPEG into the Download folder. The coding loses detail, so pictures are compared by a mean
 * difference below 12 and not pixel by pixel. Encoder and decoder report through delegate
 * pointers, which is why the recorders are created before the objects that use them.
 */
#include "FileFixtures.h"
#include "H264Pictures.h"

#include "core/DataRoot.h"
#include "pagelink/DeCode264.h"
#include "pagelink/EnCode264.h"
#include "pagelink/File.h"
#include "pagelink/FileEntity.h"

#include <QDir>
#include <QtEndian>

#include <gtest/gtest.h>

namespace {

// The length is given because the bytes begin with zero; taken as a C string the constant would be
// empty.
const QByteArray kStartCode("\x00\x00\x00\x01", 4);

// The NAL unit types of an Annex B stream with 4-byte start codes, in order.
QList<int> unitTypes(const QByteArray& stream) {
    QList<int> types;
    // The bound on at + 4 skips a start code at the very end, which has no type byte after it.
    for (qsizetype at = stream.indexOf(kStartCode); at >= 0 && at + 4 < stream.size();
         at = stream.indexOf(kStartCode, at + 4))
        types.append(stream[at + 4] & 0x1F);
    return types;
}

// Keeps each hand-over as it was at that moment: QByteArray copies on write, so data the coder
// appends later does not change an earlier entry.
struct RecordingDelegate : EnCode264Delegate {
    void imageEnCodeH264(const QByteArray& data) override { handed.append(data); }
    void imageEncodeH264ErrorImageName(const QString& name, int status) override {
        errors.append({name, status});
    }
    QList<QByteArray> handed;
    QList<QPair<QString, int>> errors;
};

struct Coding {
    QByteArray stream;
    QSize session;
    RecordingDelegate delegate;
};

// Runs one complete coding. The delegate is set before allocinit() so that it also gets the
// hand-over made at set-up, and it lives on the heap inside Coding, so its address holds when the
// result is returned.
std::unique_ptr<Coding> code(const QImage& picture, int quality = 1) {
    auto coding = std::make_unique<Coding>();
    EnCode264 coder;
    coder.setDelegate(&coding->delegate);
    coder.allocinit(picture, QStringLiteral("Ht1.264"), quality);
    coding->session = coder.sessionSize;
    coder.stopH264();
    coding->stream = coder.h264Data;
    return coding;
}

} // namespace

TEST(H264EncoderTest, CandidateListsFollowTheRatioAndDirection) {
    struct Case {
        int w, h, direction;
        QString second;
    };
    // The list starts with the picture's own size. Its second entry reads 3024:4032 for 4:3
    // pictures lying or standing, so only direction tells them apart: 1 is wider than tall, 2
    // taller than wide, 0 square. The 3:2 picture gets the same second entry as 4:3.
    for (const Case& c : {Case{4032, 3024, 1, "3024:4032"}, Case{1920, 1080, 1, "3840:2160"},
                          Case{1000, 1000, 0, "3024:3024"}, Case{1500, 1000, 1, "3024:4032"},
                          Case{3024, 4032, 2, "3024:4032"}}) {
        int direction = -1;
        const QStringList sizes = EnCode264::candidateSizes(c.w, c.h, &direction);
        EXPECT_EQ(sizes.first(), QString::asprintf("%d:%d", c.w, c.h));
        EXPECT_EQ(sizes.at(1), c.second) << c.w << "x" << c.h;
        EXPECT_EQ(direction, c.direction) << c.w << "x" << c.h;
    }
}

TEST(H264EncoderTest, BitRateDropsTenfoldPerQualityStep) {
    // Quality 1 is one and a half bits per pixel: 1280 * 720 * 3 / 2 = 1382400. Steps 2 and 3
    // divide that by 10 and 100, and 5, outside the steps, counts as 1.
    EXPECT_EQ(EnCode264::averageBitRate(1280, 720, 1), 1382400);
    EXPECT_EQ(EnCode264::averageBitRate(1280, 720, 2), 138240);
    EXPECT_EQ(EnCode264::averageBitRate(1280, 720, 3), 13824);
    EXPECT_EQ(EnCode264::averageBitRate(1280, 720, 5), 1382400);
}

TEST(H264EncoderTest, StreamHoldsParameterSetsThenTwoFramesAndDecodesToThePicture) {
    const QImage picture = H264Pictures::testPicture(640, 480);
    const auto coding = code(picture);
    ASSERT_TRUE(coding->stream.startsWith(kStartCode));
    const QList<int> types = unitTypes(coding->stream);
    ASSERT_GE(types.size(), 4);
    // 7 is the SPS, 8 the PPS and 5 a slice of an IDR picture, the order a decoder needs to start.
    // The closing 1 is a slice of the second, non-IDR frame, and the SPS is not repeated before
    // it.
    EXPECT_EQ(types.mid(0, 3), (QList<int>{7, 8, 5}));
    EXPECT_EQ(types.last(), 1);
    EXPECT_EQ(types.count(7), 1);
    // High profile.
    EXPECT_EQ(quint8(coding->stream[5]), 100);
    // Handed over at set-up (still empty) and after the second frame (the whole stream).
    ASSERT_EQ(coding->delegate.handed.size(), 2);
    EXPECT_TRUE(coding->delegate.handed[0].isEmpty());
    EXPECT_EQ(coding->delegate.handed[1], coding->stream);
    EXPECT_TRUE(coding->delegate.errors.isEmpty());
    const QImage decoded = H264Pictures::decoded(coding->stream);
    ASSERT_EQ(decoded.size(), picture.size());
    EXPECT_LT(H264Pictures::meanDifference(decoded, picture.convertToFormat(QImage::Format_RGB32)), 12);
}

TEST(H264EncoderTest, TooLargePicturesAreCodedAtTheFirstSizeTheEncoderTakes) {
    struct Case {
        QSize picture, session;
    };
    // In macroblocks of 16 pixels, 4032x3024 is 252 * 189 = 47628, above the 36864 per frame that
    // H.264 level 5.2 allows; 3264x2448 is 204 * 153 = 31212. Standing pictures keep their
    // direction, and a size that fits is used unchanged.
    for (const Case& c : {Case{{4032, 3024}, {3264, 2448}}, Case{{3024, 4032}, {2448, 3264}},
                          Case{{8000, 6000}, {3264, 2448}}, Case{{1280, 720}, {1280, 720}}}) {
        const auto coding = code(H264Pictures::testPicture(c.picture.width(), c.picture.height()), 3);
        EXPECT_EQ(coding->session, c.session) << c.picture.width() << "x" << c.picture.height();
        EXPECT_EQ(unitTypes(coding->stream).mid(0, 3), (QList<int>{7, 8, 5}));
    }
}

TEST(H264EncoderTest, NoPictureGivesStatusMinusOneAndNoData) {
    const auto coding = code(QImage());
    EXPECT_TRUE(coding->stream.isEmpty());
    // Not even the empty hand-over of set-up takes place; the delegate gets the name and the
    // status instead.
    EXPECT_TRUE(coding->delegate.handed.isEmpty());
    ASSERT_EQ(coding->delegate.errors.size(), 1);
    EXPECT_EQ(coding->delegate.errors[0], qMakePair(QStringLiteral("Ht1.264"), -1));
}

TEST(H264EncoderTest, TinyPictureIsCodedOrRefusedWithoutCrash) {
    const auto coding = code(H264Pictures::testPicture(1, 1));
    // Both outcomes are accepted for one pixel, but they must not mix: a stream without an error
    // has to decode, and an error means nothing was handed over.
    if (coding->delegate.errors.isEmpty()) {
        EXPECT_FALSE(H264Pictures::decoded(coding->stream).isNull());
    } else {
        EXPECT_TRUE(coding->delegate.handed.isEmpty());
    }
}

namespace {

struct ErrorRecorder : DeCode264Delegate {
    void h264DeCodeError(const QString& error) override { errors.append(error); }
    QStringList errors;
};

// The stream with every 4-byte start code written as a 3-byte one.
QByteArray withShortStartCodes(QByteArray stream) {
    return stream.replace(kStartCode, QByteArray("\x00\x00\x01", 3));
}

// SPS and PPS of the stream, then an SEI unit, then the rest.
QByteArray withSei(const QByteArray& stream) {
    // 0x65 marks the IDR slice, so the bytes before it are the SPS and PPS, and the SEI unit goes
    // between them and the picture.
    const qsizetype slice = stream.indexOf(kStartCode + char(0x65));
    return stream.left(slice) + kStartCode + QByteArray("\x06\x05\x01\x00\x80", 5) + stream.mid(slice);
}

} // namespace

TEST(H264DecoderTest, StartCodeLengthsAndSeiDecodeAlike) {
    const QImage picture = H264Pictures::testPicture(320, 240);
    const QByteArray stream = H264Pictures::coded(picture);
    for (const QByteArray& data : {stream, withShortStartCodes(stream), withSei(stream)}) {
        DeCode264 decoder;
        EXPECT_EQ(decoder.decodeH264VideoData(data), QSize(320, 240));
        EXPECT_LT(
            H264Pictures::meanDifference(decoder.snapshot().convertToFormat(QImage::Format_RGB32), picture),
            12);
        EXPECT_FALSE(decoder.pSPS.isEmpty());
        EXPECT_FALSE(decoder.pPPS.isEmpty());
    }
    DeCode264 decoder;
    decoder.decodeH264VideoData(withSei(stream));
    // The stored unit starts at its type byte; the start code is left out.
    EXPECT_EQ(decoder.pSEI, QByteArray("\x06\x05\x01\x00\x80", 5));
}

TEST(H264DecoderTest, KindsAndHeaderLengths) {
    EXPECT_EQ(DeCode264::getNALHeaderLen("\x00\x00\x00\x01", 4), 4);
    EXPECT_EQ(DeCode264::getNALHeaderLen("\x00\x00\x01\x67", 4), 3);
    // A single zero before the 01 is no start code, so the length is 0.
    EXPECT_EQ(DeCode264::getNALHeaderLen("\x00\x01\x67", 3), 0);
    const QByteArray stream = H264Pictures::coded(H264Pictures::testPicture(64, 64));
    const qsizetype slice = stream.indexOf(kStartCode + char(0x65));
    struct Case {
        QByteArray data;
        int kind;
    };
    // The cuts leave out one unit after another; searching from 4 steps over the first start code,
    // so that cut keeps the SPS alone. 0x41 and 0x01 are both type 1 and differ in the reference
    // bits above it, which separates OtherSlice from UnreferencedSlice. A good stream behind 400
    // foreign bytes counts as Nothing.
    for (const Case& c :
         {Case{stream, DeCode264::IdrSlice}, Case{stream.left(slice), DeCode264::UpToPps},
          Case{stream.left(stream.indexOf(kStartCode, 4)), DeCode264::OnlySps},
          Case{withSei(stream).left(withSei(stream).indexOf(kStartCode + char(0x65))), DeCode264::UpToSei},
          Case{kStartCode + QByteArray("\x41\x9a", 2), DeCode264::OtherSlice},
          Case{kStartCode + QByteArray("\x01\x9a", 2), DeCode264::UnreferencedSlice},
          Case{QByteArray(400, '\x11') + stream, DeCode264::Nothing}}) {
        DeCode264 decoder;
        EXPECT_EQ(decoder.analyticalData(c.data), c.kind);
    }
    // One length-prefixed unit counts as having a start code.
    QByteArray prefixed(4, '\0');
    // The prefix is the big-endian size of the unit, 00 00 00 02 for the two bytes appended below.
    qToBigEndian<quint32>(2, prefixed.data());
    DeCode264 decoder;
    EXPECT_EQ(decoder.analyticalData(prefixed + QByteArray("\x41\x9a", 2)), DeCode264::OtherSlice);
}

TEST(H264DecoderTest, BadDataDecodesToNothing) {
    const QByteArray stream = H264Pictures::coded(H264Pictures::testPicture(160, 120));
    const qsizetype slice = stream.indexOf(kStartCode + char(0x65));
    // In order: no data, no start code, parameter sets without a picture, a slice cut 8 bytes
    // after its start code, and a slice without parameter sets. The result is the invalid QSize(),
    // which is -1 by -1 and not 0 by 0.
    for (const QByteArray& data :
         {QByteArray(), QByteArray(1000, '\x5a'), stream.left(slice), stream.left(slice + 12),
          QByteArray(kStartCode + QByteArray("\x65\xff", 2))}) {
        ErrorRecorder errors;
        DeCode264 decoder;
        decoder.setDelegate(&errors);
        EXPECT_EQ(decoder.decodeH264VideoData(data), QSize()) << data.size();
        EXPECT_TRUE(decoder.snapshot().isNull());
    }
}

TEST(H264DecoderTest, ChangedSpsMakesANewSessionTheSameSpsKeepsIt) {
    const QByteArray small = H264Pictures::coded(H264Pictures::testPicture(64, 48));
    const QByteArray large = H264Pictures::coded(H264Pictures::testPicture(128, 96));
    DeCode264 decoder;
    ASSERT_EQ(decoder.decodeH264VideoData(small), QSize(64, 48));
    ISVCDecoder* first = decoder.mDeocderSession;
    ASSERT_EQ(decoder.decodeH264VideoData(small), QSize(64, 48));
    EXPECT_EQ(decoder.mDeocderSession, first);
    // A new session may be given the address of the old one, so the pointer is compared for the
    // unchanged SPS only and the new size is the proof here.
    ASSERT_EQ(decoder.decodeH264VideoData(large), QSize(128, 96));
    EXPECT_EQ(decoder.snapshot().size(), QSize(128, 96));
}

class DownloadedPictureTest : public ::testing::Test {
protected:
    // Deletes the whole Download folder, so files of an earlier run cannot satisfy or spoil a
    // check.
    void SetUp() override { QDir(folder()).removeRecursively(); }
    void TearDown() override { QDir(folder()).removeRecursively(); }
    static QString folder() { return DataRoot::documentsFolder(QStringLiteral("Download")); }
    File file{std::make_shared<FileEntity>()};
};

TEST_F(DownloadedPictureTest, BmpOfTwoByTwoHasTheHeaderAndRowsBottomUp) {
    QImage picture(2, 2, QImage::Format_ARGB32);
    picture.setPixel(0, 0, qRgb(255, 0, 0));
    picture.setPixel(1, 0, qRgb(0, 255, 0));
    picture.setPixel(0, 1, qRgb(0, 0, 255));
    picture.setPixel(1, 1, qRgb(255, 255, 255));
    const QByteArray bmp = File::bitmapDataWithFileHeader(picture);
    // 14 bytes of file header, 40 of info header and 4 pixels of 4 bytes make 70; the pixels
    // therefore start at 54.
    ASSERT_EQ(bmp.size(), 70);
    const auto u32 = [&](int at) { return qFromLittleEndian<quint32>(bmp.constData() + at); };
    const auto u16 = [&](int at) { return qFromLittleEndian<quint16>(bmp.constData() + at); };
    EXPECT_EQ(bmp.left(2), "BM");
    EXPECT_EQ(u32(2), 70u);
    EXPECT_EQ(u32(6), 0u);
    EXPECT_EQ(u32(10), 54u);
    EXPECT_EQ(u32(14), 40u);
    EXPECT_EQ(u32(18), 2u);
    // A positive height means the rows are stored from the bottom up.
    EXPECT_EQ(u32(22), 2u);
    EXPECT_EQ(u16(26), 1);
    EXPECT_EQ(u16(28), 32);
    EXPECT_EQ(u32(30), 0u);
    EXPECT_EQ(u32(34), 16u);
    // 2835 pixels per metre is 72 dpi, rounded.
    EXPECT_EQ(u32(38), 2835u);
    EXPECT_EQ(u32(42), 2835u);
    EXPECT_EQ(u32(46), 0u);
    EXPECT_EQ(u32(50), 0u);
    // Bottom row first: blue, then white; each pixel blue, green, red, alpha.
    EXPECT_EQ(bmp.mid(54, 8), QByteArray("\xff\x00\x00\xff\xff\xff\xff\xff", 8));
    EXPECT_EQ(bmp.mid(62, 8), QByteArray("\x00\x00\xff\xff\x00\xff\x00\xff", 8));
    EXPECT_EQ(QImage::fromData(bmp).pixel(0, 1), qRgb(0, 0, 255));
}

TEST_F(DownloadedPictureTest, CodedPictureIsStoredAsBmpOrJpeg) {
    const QImage picture = H264Pictures::testPicture(176, 144);
    const QByteArray stream = H264Pictures::coded(picture);
    struct Case {
        int type;
        QByteArray format;
    };
    // Type 2 gives a BMP, 1 and 15 a JPEG. The name ends in .img for each of them, so the type
    // alone settles the format.
    for (const Case& c : {Case{2, "BMP"}, Case{1, "JPG"}, Case{15, "JPG"}}) {
        const QString name = QStringLiteral("pic%1.img").arg(c.type);
        ASSERT_TRUE(file.fileDeDode264fileName(name, stream, c.type));
        const QByteArray bytes = readFileBytes(folder() + QLatin1Char('/') + name);
        const QImage stored = QImage::fromData(bytes, c.format.constData());
        ASSERT_EQ(stored.size(), picture.size()) << c.type;
        EXPECT_LT(H264Pictures::meanDifference(stored.convertToFormat(QImage::Format_RGB32), picture), 12);
        if (c.type == 2) {
            // Rows of 32-bit pixels need no padding: 54 + 101376 = 101430 bytes.
            EXPECT_EQ(bytes.size(), 54 + 176 * 144 * 4);
        }
    }
}

TEST_F(DownloadedPictureTest, UndecodableDataOrNamesOutsideTheFolderWriteNothing) {
    const QByteArray stream = H264Pictures::coded(H264Pictures::testPicture(64, 64));
    struct Case {
        QString name;
        QByteArray data;
    };
    // The first two cases have a plain name and bad data; the others pair a good stream with a
    // name that leaves the folder or names a subfolder, so there the name alone causes the
    // refusal.
    for (const Case& c : {Case{"bad.bmp", QByteArray("garbage")}, Case{"cut.jpg", stream.left(40)},
                          Case{"../up.jpg", stream}, Case{"..", stream}, Case{"a/b.jpg", stream}}) {
        for (int type : {1, 2}) {
            EXPECT_FALSE(file.fileDeDode264fileName(c.name, c.data, type)) << c.name.toStdString();
        }
    }
    EXPECT_TRUE(QDir(folder()).entryList(QDir::Files).isEmpty());
    // The listing above covers the folder itself; "../up.jpg" would land beside it and needs its
    // own check.
    EXPECT_FALSE(QFile::exists(QDir(folder()).absoluteFilePath(QStringLiteral("../up.jpg"))));
}
