/*
 * Checks the sources that deliver camera frames. The folder source plays the pictures of a
 * directory in a loop as if they came from a camera, and open() chooses it once a folder is set.
 * The tests write files into a temporary directory, start a source, and collect its frameArrived
 * and failed signals while the event loop runs. The last test covers how the Qt camera source
 * picks the format nearest to a wanted size, which needs no camera.
 */
#include "platform/CameraFrameSource.h"
#include "EventWait.h"
#include "platform/PictureFolderFrameSource.h"
#include "platform/QtCameraFrameSource.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

class CameraFrameSourceTest : public ::testing::Test {
protected:
    // Cleared before and after each test, because the setting is static and shared by the whole
    // process.
    void SetUp() override { CameraFrameSource::usePictureFolder(QString()); }
    void TearDown() override { CameraFrameSource::usePictureFolder(QString()); }

    void writePicture(const QString& name, QColor colour) {
        QImage picture(8, 6, QImage::Format_RGB888);
        picture.fill(colour);
        ASSERT_TRUE(picture.save(dir.filePath(name)));
    }
    void writeFile(const QString& name, const QByteArray& bytes) {
        QFile file(dir.filePath(name));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
    }

    QTemporaryDir dir;
};

TEST_F(CameraFrameSourceTest, OpenUsesThePictureFolderWhenSet) {
    CameraFrameSource::usePictureFolder(dir.path());
    const auto source = CameraFrameSource::open(QSize(640, 480));
    ASSERT_TRUE(source);
    EXPECT_TRUE(dynamic_cast<PictureFolderFrameSource*>(source.get()));
    // A folder has no lamp: switching it on is refused and the state stays off.
    EXPECT_FALSE(source->hasTorch());
    EXPECT_FALSE(source->setTorchOn(true));
    EXPECT_FALSE(source->isTorchOn());
}

// Each picture in name order stays for one second's frames; files that are not pictures drop out.
TEST_F(CameraFrameSourceTest, PictureFolderLoopsOverItsPicturesInNameOrder) {
    // Written before a.png, so that the expected order can come from the names and not from the
    // time of writing.
    writePicture("b.png", Qt::blue);
    writeFile("a.txt", "not a picture");
    writePicture("a.png", Qt::red);
    // Has a picture's suffix but no readable content. If it were kept, it would disturb the change
    // from blue back to red.
    writeFile("c.png", "broken");

    PictureFolderFrameSource source(dir.path());
    QList<QImage> frames;
    QObject::connect(&source, &CameraFrameSource::frameArrived,
                     [&](const QImage& frame) { frames << frame; });
    source.start();
    EXPECT_TRUE(source.isStarted());
    // Two full pictures and one frame more, to see the loop begin again: with n frames a picture,
    // frames 0 to n-1 are red, n to 2n-1 blue, and frame 2n is red.
    const int wanted = 2 * PictureFolderFrameSource::framesPerPicture + 1;
    ASSERT_TRUE(waitUntil([&] { return frames.size() >= wanted; }));
    source.stop();
    EXPECT_FALSE(source.isStarted());

    for (int i = 0; i < wanted; ++i) {
        const QColor expected =
            (i / PictureFolderFrameSource::framesPerPicture) % 2 == 0 ? Qt::red : Qt::blue;
        ASSERT_EQ(frames[i].format(), QImage::Format_ARGB32) << i;
        EXPECT_EQ(frames[i].pixelColor(1, 1), expected) << i;
    }
    // B,G,R,A in memory.
    const uchar* bytes = frames.front().constBits();
    // Opaque red is 0xffff0000, which a little-endian machine stores as 00 00 ff ff, so blue comes
    // first and red third.
    EXPECT_EQ(bytes[0], 0);
    EXPECT_EQ(bytes[2], 255);
    EXPECT_EQ(bytes[3], 255);

    const qsizetype seen = frames.size();
    // Three frame intervals are long enough for a timer still running after stop() to show itself.
    waitAndSeeNothing(3 * PictureFolderFrameSource::frameIntervalMs);
    EXPECT_EQ(frames.size(), seen);
}

TEST_F(CameraFrameSourceTest, MissingOrEmptyFolderDeliversNothing) {
    PictureFolderFrameSource missing(dir.filePath("nowhere"));
    int failures = 0;
    QObject::connect(&missing, &CameraFrameSource::failed, [&] { ++failures; });
    missing.start();
    // The failure is reported during start() itself, as no events are handled in between.
    EXPECT_EQ(failures, 1);
    EXPECT_FALSE(missing.isStarted());

    writeFile("notes.txt", "nothing here");
    PictureFolderFrameSource empty(dir.path());
    int frames = 0;
    QObject::connect(&empty, &CameraFrameSource::frameArrived, [&] { ++frames; });
    empty.start();
    waitAndSeeNothing(3 * PictureFolderFrameSource::frameIntervalMs);
    EXPECT_EQ(frames, 0);
    empty.stop();
}

TEST(QtCameraFrameSource, NearestSizeIsTheClosestFormat) {
    const QList<QSize> sizes = {{1920, 1080}, {320, 240}, {640, 480}, {1280, 720}, {800, 600}};
    // A wanted 700x500 is 60 and 20 away from 640x480 but 100 and 100 away from 800x600, so index
    // 2 wins; 760x580 lies nearer to 800x600 and gives 4. Sizes beyond either end get the largest
    // or the smallest format.
    const struct {
        QSize wanted;
        qsizetype index;
    } cases[] = {
        {{640, 480}, 2}, {{1280, 720}, 3}, {{700, 500}, 2}, {{4000, 3000}, 0}, {{1, 1}, 1}, {{760, 580}, 4},
    };
    for (const auto& c : cases)
        EXPECT_EQ(QtCameraFrameSource::nearestSize(sizes, c.wanted), c.index) << c.wanted.width();
    // Without formats there is no index to give, so callers must check for -1 before using the
    // result.
    EXPECT_EQ(QtCameraFrameSource::nearestSize({}, QSize(640, 480)), -1);
}

} // namespace
