/*
 * Turns a camera frame into the decoder's packed blue, green, red image, or says in words why it
 * will not. The frame is judged first; pixels are copied once it has passed and an image has been
 * allocated. A result therefore holds either an image and an empty error, or an error and no
 * image.
 */
#include "colorcode/ColourCodeFrameCopy.h"

#include <QtEndian>

namespace {

bool isBgraInMemory(QImage::Format format) {
    // The 32-bit RGB formats are native-endian words: blue comes first in memory on little-endian.
    const bool wordFormat = format == QImage::Format_ARGB32 || format == QImage::Format_RGB32 ||
                            format == QImage::Format_ARGB32_Premultiplied;
    return wordFormat && QSysInfo::ByteOrder == QSysInfo::LittleEndian;
}

QString refusal(const QImage& frame) {
    if (frame.isNull())
        return QStringLiteral("empty frame");
    if (!isBgraInMemory(frame.format()))
        return QStringLiteral("frame format %1 is not 32-bit BGRA").arg(int(frame.format()));
    // Both sides must lie in the range: 640x12 fails on its low side of 12, 5000x100 on its high
    // side of 5000.
    const int low = qMin(frame.width(), frame.height());
    const int high = qMax(frame.width(), frame.height());
    if (low < ColourCodeFrameCopy::minSide || high > ColourCodeFrameCopy::maxSide)
        return QStringLiteral("frame of %1x%2 outside %3 to %4 pixels a side")
            .arg(frame.width())
            .arg(frame.height())
            .arg(ColourCodeFrameCopy::minSide)
            .arg(ColourCodeFrameCopy::maxSide);
    return {};
}

} // namespace

ColourCodeFrameCopy ColourCodeFrameCopy::fromFrame(const QImage& frame) {
    ColourCodeFrameCopy copy;
    copy.error = refusal(frame);
    if (!copy.error.isEmpty())
        return copy;
    copy.image.reset(ColourCodeCreateImage(ColourCodeGetSize(frame.width(), frame.height()), 8, 3));
    if (!copy.image) {
        copy.error = QStringLiteral("no memory for a frame of %1x%2").arg(frame.width()).arg(frame.height());
        return copy;
    }
    for (int y = 0; y < frame.height(); ++y) {
        // Row padding can differ between the two images, so both pointers are fetched afresh for
        // each row.
        const uchar* from = frame.constScanLine(y);
        uint8_t* to = ColourCodeRow(copy.image.get(), y);
        for (int x = 0; x < frame.width(); ++x, from += 4, to += 3) {
            to[0] = from[0];
            to[1] = from[1];
            to[2] = from[2];
        }
    }
    return copy;
}
