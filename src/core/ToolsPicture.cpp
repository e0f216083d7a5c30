/*
 * Turns, shrinks and scales pictures, and draws QR codes into PNG files. creatQRcode settles the
 * target path first, then encodes the text, draws the symbol at screen width and compresses it in
 * memory, so that nothing is written unless every earlier step succeeded. resizeImage works out a
 * size that keeps the proportions and leaves the scaling to imageWithImage, which would distort
 * the picture if given any other size.
 */
#include "core/DataRoot.h"
#include "core/FileWriter.h"
#include "core/Globe.h"
#include "core/Logging.h"
#include "core/SafePath.h"
#include "core/Tools.h"

#include <QBuffer>
#include <QGuiApplication>
#include <QPainter>
#include <QScreen>
#include <QTransform>

#include <qrencode.h>

#include <memory>

namespace {

// Blank modules around the symbol, so that readers find its edges.
constexpr int quietZone = 4;

// The width held by Globe comes first, then the primary screen's. With neither the result is 0,
// which creatQRcode treats as failure.
int screenWidth() {
    const int width = Globe::getInstall()->screenWidth;
    if (width > 0)
        return width;
    const QScreen* screen = QGuiApplication::primaryScreen();
    return screen ? screen->geometry().width() : 0;
}

QImage drawQRcode(const QRcode& symbol, int side) {
    QImage picture(side, side, QImage::Format_RGB32);
    picture.fill(Qt::white);
    const int modules = symbol.width + 2 * quietZone;
    // A fraction, so the symbol fills the picture whatever its size: 21 modules plus 8 blank ones
    // on a side of 290 give 10 pixels each.
    const double module = static_cast<double>(side) / modules;
    QPainter painter(&picture);
    painter.setPen(Qt::NoPen);
    painter.setBrush(Qt::black);
    for (int y = 0; y < symbol.width; ++y) {
        for (int x = 0; x < symbol.width; ++x) {
            // In libqrencode's data only the lowest bit means black; the others tell what kind of
            // module it is.
            if (symbol.data[y * symbol.width + x] & 1)
                painter.drawRect(QRectF((x + quietZone) * module, (y + quietZone) * module, module, module));
        }
    }
    return picture;
}

} // namespace

QImage Tools::fixOrientation(const QImage& picture, QImageIOHandler::Transformations orientation) {
    if (orientation == QImageIOHandler::TransformationNone)
        return picture;
    // Mirroring must come before the turn, as Qt defines these flags. Both mirrors make a half
    // turn, so with Rotate90 added the result is 270 degrees.
    QImage upright = picture.mirrored(orientation.testFlag(QImageIOHandler::TransformationMirror),
                                      orientation.testFlag(QImageIOHandler::TransformationFlip));
    if (orientation.testFlag(QImageIOHandler::TransformationRotate90))
        upright = upright.transformed(QTransform().rotate(90));
    return upright;
}

QImage Tools::resizeImage(const QImage& picture, const QSize& box) {
    const double iw = picture.width();
    const double ih = picture.height();
    // A picture that already fits is never enlarged.
    if (ih <= box.height() && iw <= box.width())
        return picture;
    const double boxRatio = static_cast<double>(box.width()) / box.height();
    // The tighter side sets the scale: 400 x 200 in a box of 100 x 100 has ratio 2 against 1, so
    // it becomes 100 x 50.
    const QSizeF size = iw / ih < boxRatio ? QSizeF(iw * box.height() / ih, box.height())
                                           : QSizeF(box.width(), ih * box.width() / iw);
    return imageWithImage(picture, size.toSize());
}

QImage Tools::imageWithImage(const QImage& picture, const QSize& size) {
    return picture.scaled(size, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
}

bool Tools::creatQRcode(const QString& text, const QString& imageName) {
    const auto path = SafePath::fileIn(DataRoot::documentsFolder(QStringLiteral("Download")), imageName);
    if (!path)
        return false;
    const QByteArray utf8 = text.toUtf8();
    // Version 0 lets the library pick the smallest symbol that fits. It returns null on failure,
    // such as text too long for a QR code, and its result must be released with QRcode_free.
    std::unique_ptr<QRcode, decltype(&QRcode_free)> symbol(
        QRcode_encodeString8bit(utf8.constData(), 0, QR_ECLEVEL_M), &QRcode_free);
    const int side = screenWidth();
    if (!symbol || side <= 0) {
        qCWarning(lcCore) << "QR code not made for" << imageName;
        return false;
    }
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    if (!drawQRcode(*symbol, side).save(&buffer, "PNG"))
        return false;
    return FileWriter::writePrivately(*path, png);
}
