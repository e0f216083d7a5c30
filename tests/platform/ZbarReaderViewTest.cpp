/*
 * Checks the barcode path from a drawn picture to the delegate of a view. The scanner is first
 * tested alone on pictures from BarcodePictures, and the check digits of those pictures are tested
 * too. The view then gets its frames from a folder of pictures in place of a camera, scans them
 * and hands the symbols to its delegate. Scans end some time after their frame arrived, so
 * stopping or deleting a view in between is tested as well.
 */
#include "platform/ZbarReaderView.h"
#include "BarcodePictures.h"
#include "EventWait.h"
#include "platform/PictureFolderFrameSource.h"
#include "platform/ZbarScanner.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

TEST(ZbarScanner, ReadsTheDrawnCodesWithZbarsTypeNames) {
    // A symbol is compared by its text and its type name, and the whole list must match, so a
    // second, false read in the same picture would fail too.
    const struct {
        QImage picture;
        QList<ZbarSymbol> symbols;
    } cases[] = {
        {BarcodePictures::ean13("490123456789"), {{"4901234567894", "EAN-13"}}},
        {BarcodePictures::code128("Tarvo-128 ok"), {{"Tarvo-128 ok", "CODE-128"}}},
        {BarcodePictures::qr(QString::fromUtf8("ロット-42")), {{QString::fromUtf8("ロット-42"), "QR-Code"}}},
        {BarcodePictures::qr("LOT-42", QSize(1280, 720)), {{"LOT-42", "QR-Code"}}},
    };
    ZbarScanner scanner;
    for (const auto& c : cases)
        EXPECT_EQ(scanner.scan(c.picture), c.symbols) << c.symbols.first().data.toStdString();
}

TEST(ZbarScanner, FramesWithoutACodeGiveNothing) {
    QImage blank(640, 480, QImage::Format_ARGB32);
    blank.fill(Qt::white);
    // The odd width matters: QImage pads its lines to a multiple of four bytes, so 33 one-byte
    // pixels take 36 bytes. Code that took the width for the line length would read the picture
    // askew.
    QImage odd(33, 17, QImage::Format_Indexed8);
    odd.setColorTable({qRgb(0, 0, 0), qRgb(255, 255, 255)});
    odd.fill(1);
    ZbarScanner scanner;
    EXPECT_TRUE(scanner.scan(blank).isEmpty());
    EXPECT_TRUE(scanner.scan(odd).isEmpty());
    EXPECT_TRUE(scanner.scan(QImage()).isEmpty());
}

TEST(BarcodePictures, Ean13CheckDigits) {
    // The digits are weighted 1, 3, 1, 3 and so on from the left. For 490123456789 that is 24 + 3
    // * 34 = 126, and 4 is missing to the next ten. A sum of 0 must give 0, not 10.
    const struct {
        QString digits;
        int check;
    } cases[] = {{"490123456789", 4}, {"400638133393", 1}, {"000000000000", 0}};
    for (const auto& c : cases)
        EXPECT_EQ(BarcodePictures::ean13CheckDigit(c.digits), c.check) << c.digits.toStdString();
    // Input that cannot be encoded gives a null image, not a wrong code.
    EXPECT_TRUE(BarcodePictures::ean13("12345").isNull());
    EXPECT_TRUE(BarcodePictures::code128(QString::fromUtf8("ä")).isNull());
}

class RecordingReaderDelegate : public ZbarReaderViewDelegate {
public:
    // One entry is added for each call, even for an empty list, so an empty reads means that the
    // delegate was not called.
    void readerView(ZbarReaderView*, const QList<ZbarSymbol>& found, const QImage&) override {
        reads << found;
    }
    QList<QList<ZbarSymbol>> reads;
};

class ZbarReaderViewTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(BarcodePictures::ean13("490123456789").save(pictures.filePath("a.png")));
    }
    // The view takes over the source, so each view needs a new one.
    std::unique_ptr<CameraFrameSource> source() {
        return std::make_unique<PictureFolderFrameSource>(pictures.path());
    }
    QTemporaryDir pictures;
    RecordingReaderDelegate delegate;
};

TEST_F(ZbarReaderViewTest, AStartedViewHandsItsReadsToTheDelegate) {
    ZbarReaderView view(source());
    view.resize(375, 166);
    // The delegate is set before the start so that it is there for the first read.
    view.setReaderDelegate(&delegate);
    view.start();
    ASSERT_TRUE(waitUntil([this] { return !delegate.reads.isEmpty(); }));
    EXPECT_EQ(delegate.reads.first(), (QList<ZbarSymbol>{{"4901234567894", "EAN-13"}}));
}

TEST_F(ZbarReaderViewTest, AScanRunningWhenTheViewStopsDeliversNothing) {
    ZbarReaderView view(source());
    view.setReaderDelegate(&delegate);
    int frames = 0;
    QObject::connect(view.frameSource(), &CameraFrameSource::frameArrived, [&] { ++frames; });
    view.start();
    // The first frame is handed to zbar; stopping at once throws its result away.
    ASSERT_TRUE(waitUntil([&] { return frames > 0; }));
    view.stop();
    // The wait gives the scan begun before the stop time to finish; a late result would show up in
    // reads.
    waitAndSeeNothing(500);
    EXPECT_TRUE(delegate.reads.isEmpty());
    EXPECT_FALSE(view.isStarted());
}

TEST_F(ZbarReaderViewTest, AViewGoneBeforeItsScanEndsIsLeftAlone) {
    auto view = std::make_unique<ZbarReaderView>(source());
    view->setReaderDelegate(&delegate);
    int frames = 0;
    QObject::connect(view->frameSource(), &CameraFrameSource::frameArrived, [&] { ++frames; });
    view->start();
    ASSERT_TRUE(waitUntil([&] { return frames > 0; }));
    // The view is deleted while its scan may still run. The result must then be dropped without
    // touching the deleted view.
    view.reset();
    waitAndSeeNothing(500);
    EXPECT_TRUE(delegate.reads.isEmpty());
}

TEST(ZbarReaderView, WithoutACameraItStillStartsAndStops) {
    // Without a frame source the view still keeps its started state, accepts the torch call and
    // paints itself black.
    ZbarReaderView view(nullptr);
    view.resize(375, 166);
    view.show();
    view.start();
    view.setTorchMode(true);
    EXPECT_TRUE(view.isStarted());
    QImage shot(view.size(), QImage::Format_ARGB32);
    view.render(&shot);
    EXPECT_EQ(shot.pixelColor(2, 2), QColor(Qt::black));
    view.stop();
    EXPECT_FALSE(view.isStarted());
}

} // namespace
