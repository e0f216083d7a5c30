/*
 * Checks the picture helpers of Tools: writing QR codes, shrinking to a box and undoing a stored
 * orientation. The QR tests pass the written file through a separate decoder, zbar, which proves
 * that the text can be read and not merely that a picture exists. The other tests build small
 * pictures in memory and compare sizes or pixels.
 */
#include "core/DataRoot.h"
#include "core/Globe.h"
#include "core/RWFile.h"
#include "core/Tools.h"

#include "FileFixtures.h"

#include <QFile>
#include <QImage>

#include <gtest/gtest.h>
#include <zbar.h>

namespace {

std::vector<std::string> decodeQR(const QImage& picture) {
    const QImage gray = picture.convertToFormat(QImage::Format_Grayscale8);
    std::vector<unsigned char> pixels;
    // Rows are copied one by one because QImage pads each to a multiple of four bytes: a width of
    // 375 takes 376 in memory, while zbar expects 375.
    for (int y = 0; y < gray.height(); ++y)
        pixels.insert(pixels.end(), gray.constScanLine(y), gray.constScanLine(y) + gray.width());
    zbar::ImageScanner scanner;
    // All symbologies are switched off before QR is switched on; in the other order QR would go
    // off too.
    scanner.set_config(zbar::ZBAR_NONE, zbar::ZBAR_CFG_ENABLE, 0);
    scanner.set_config(zbar::ZBAR_QRCODE, zbar::ZBAR_CFG_ENABLE, 1);
    // The image only refers to the pixels, so the vector has to outlive it.
    zbar::Image image(gray.width(), gray.height(), "Y800", pixels.data(), pixels.size());
    scanner.scan(image);
    std::vector<std::string> texts;
    for (auto symbol = image.symbol_begin(); symbol != image.symbol_end(); ++symbol)
        texts.push_back(symbol->get_data());
    return texts;
}

class QRPicture : public ::testing::Test {
protected:
    void SetUp() override {
        Globe::getInstall()->screenWidth = 375;
        RWFile::getInstance()->createDir("Download");
    }
};

TEST_F(QRPicture, ASquarePictureOfTheScreenWidthReadsBackAsTheText) {
    for (const QString& text :
         {QStringLiteral("192.168.1.10,9100,1,MS932"), QStringLiteral("_ui=ABC&x=1?#%")}) {
        ASSERT_TRUE(Tools::creatQRcode(text, "qr.png"));
        const QImage picture(documentsFile("Download/qr.png"), "PNG");
        ASSERT_FALSE(picture.isNull());
        EXPECT_EQ(picture.size(), QSize(375, 375));
        EXPECT_EQ(decodeQR(picture), std::vector<std::string>{text.toStdString()});
    }
}

TEST_F(QRPicture, ANameOutsideTheDownloadFolderWritesNothing) {
    EXPECT_FALSE(Tools::creatQRcode("x", "../escape.png"));
    EXPECT_FALSE(QFile::exists(documentsFile("escape.png")));
    EXPECT_FALSE(Tools::creatQRcode("x", ""));
}

TEST(PictureFit, ShrinksToTheBoxKeepingTheRatioAndNeverEnlarges) {
    // One factor serves both sides and the tighter side decides: 300 x 300 into 200 x 100 shrinks
    // by 3 to 100 x 100. A picture that already fits keeps its size.
    const struct {
        QSize picture, box, expected;
    } cases[] = {{{100, 50}, {200, 200}, {100, 50}},
                 {{400, 100}, {200, 200}, {200, 50}},
                 {{100, 400}, {200, 200}, {50, 200}},
                 {{300, 300}, {200, 100}, {100, 100}}};
    for (const auto& c : cases) {
        QImage picture(c.picture, QImage::Format_RGB32);
        picture.fill(Qt::red);
        EXPECT_EQ(Tools::resizeImage(picture, c.box).size(), c.expected) << c.picture.width();
    }
}

TEST(PictureOrientation, EveryRecordedOrientationComesOutUpright) {
    // A 2 x 1 picture, red on the left: each orientation is the upright picture stored turned.
    QImage upright(2, 1, QImage::Format_RGB32);
    upright.setPixel(0, 0, qRgb(255, 0, 0));
    upright.setPixel(1, 0, qRgb(0, 0, 255));
    using T = QImageIOHandler::Transformation;
    // The stored picture is turned the opposite way, so Rotate90 is paired with -90 degrees.
    // Mirroring and a half turn undo themselves.
    const struct {
        T orientation;
        QImage stored;
    } cases[] = {{T::TransformationNone, upright},
                 {T::TransformationMirror, upright.mirrored(true, false)},
                 {T::TransformationRotate180, upright.mirrored(true, true)},
                 {T::TransformationRotate90, upright.transformed(QTransform().rotate(-90))},
                 {T::TransformationRotate270, upright.transformed(QTransform().rotate(90))}};
    for (const auto& c : cases)
        EXPECT_EQ(Tools::fixOrientation(c.stored, c.orientation), upright) << int(c.orientation);
}

} // namespace
