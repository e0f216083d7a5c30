/*
 * Makes a known picture, codes it as a one-picture H.264 stream with OpenH264, decodes such a
 * stream and measures how far two pictures differ. A test can send testPicture() through coded()
 * and compare what comes out with meanDifference(). Coding and decoding use matching BT.601
 * integer formulas, so a change to one side's colour conversion needs the same change on the
 * other. Failures show as an empty stream or a null picture.
 */
#include "H264Pictures.h"

#include <QColor>
#include <QLinearGradient>
#include <QPainter>

#include <wels/codec_api.h>

#include <cstdlib>
#include <vector>

namespace H264Pictures {

// The gradient gives smooth change and the four bands hard edges and strong colours, so swapped
// channels or shifted planes show up in a comparison.
QImage testPicture(int width, int height) {
    QImage picture(width, height, QImage::Format_RGB32);
    QPainter painter(&picture);
    QLinearGradient gradient(0, 0, width, height);
    gradient.setColorAt(0, QColor(0, 0, 96));
    gradient.setColorAt(1, QColor(255, 255, 96));
    painter.fillRect(picture.rect(), gradient);
    const QColor bands[] = {Qt::red, Qt::green, Qt::blue, Qt::white};
    for (int band = 0; band < 4; ++band)
        painter.fillRect(QRect(band * width / 4, height / 3, width / 4, height / 3), bands[band]);
    return picture;
}

QByteArray coded(const QImage& picture) {
    ISVCEncoder* encoder = nullptr;
    if (WelsCreateSVCEncoder(&encoder) != 0 || !encoder)
        return {};
    SEncParamBase param{};
    param.iUsageType = CAMERA_VIDEO_REAL_TIME;
    param.iPicWidth = picture.width();
    param.iPicHeight = picture.height();
    param.iTargetBitrate = picture.width() * picture.height() * 4;
    param.iRCMode = RC_QUALITY_MODE;
    param.fMaxFrameRate = 30;
    QByteArray stream;
    if (encoder->Initialize(&param) == cmResultSuccess) {
        const int w = picture.width();
        const int h = picture.height();
        // Colour planes have half the size, rounded up so that an odd last column or row still has
        // a sample: width 5 needs 3.
        const int cw = (w + 1) / 2;
        const int ch = (h + 1) / 2;
        std::vector<unsigned char> y(size_t(w) * h), u(size_t(cw) * ch), v(size_t(cw) * ch);
        // BT.601 studio range, as the terminal's decoder reads it.
        for (int row = 0; row < h; ++row)
            for (int col = 0; col < w; ++col) {
                const QRgb p = picture.pixel(col, row);
                // White gives 16 + 56228 / 256 = 235 and black gives 16, the ends of the studio
                // range.
                y[size_t(row) * w + col] =
                    (unsigned char)(16 + (66 * qRed(p) + 129 * qGreen(p) + 25 * qBlue(p) + 128) / 256);
                // The colour of a 2 by 2 block is taken from its top left pixel, not averaged over
                // the four.
                if (row % 2 == 0 && col % 2 == 0) {
                    u[size_t(row / 2) * cw + col / 2] =
                        (unsigned char)(128 + (-38 * qRed(p) - 74 * qGreen(p) + 112 * qBlue(p) + 128) / 256);
                    v[size_t(row / 2) * cw + col / 2] =
                        (unsigned char)(128 + (112 * qRed(p) - 94 * qGreen(p) - 18 * qBlue(p) + 128) / 256);
                }
            }
        SSourcePicture source{};
        source.iColorFormat = videoFormatI420;
        source.iPicWidth = w;
        source.iPicHeight = h;
        source.iStride[0] = w;
        source.iStride[1] = cw;
        source.iStride[2] = cw;
        // The encoder gets pointers into the vectors, so they have to live until EncodeFrame
        // returns.
        source.pData[0] = y.data();
        source.pData[1] = u.data();
        source.pData[2] = v.data();
        SFrameBSInfo info{};
        if (encoder->EncodeFrame(&source, &info) == cmResultSuccess)
            for (int layer = 0; layer < info.iLayerNum; ++layer) {
                const SLayerBSInfo& l = info.sLayerInfo[layer];
                // A layer's NAL units lie one after the other in its buffer, so the sum of their
                // lengths is the number of bytes to copy. The copy is made before Uninitialize,
                // while the encoder's buffer still exists.
                int bytes = 0;
                for (int nal = 0; nal < l.iNalCount; ++nal)
                    bytes += l.pNalLengthInByte[nal];
                stream.append(reinterpret_cast<const char*>(l.pBsBuf), bytes);
            }
        encoder->Uninitialize();
    }
    WelsDestroySVCEncoder(encoder);
    return stream;
}

QImage decoded(const QByteArray& stream) {
    ISVCDecoder* decoder = nullptr;
    if (WelsCreateDecoder(&decoder) != 0 || !decoder)
        return {};
    SDecodingParam param{};
    param.sVideoProperty.eVideoBsType = VIDEO_BITSTREAM_AVC;
    // With concealment off, the decoder does not fill in damaged parts with made-up content.
    param.eEcActiveIdc = ERROR_CON_DISABLE;
    QImage picture;
    if (decoder->Initialize(&param) == 0) {
        unsigned char* planes[3] = {};
        SBufferInfo info{};
        int status = decoder->DecodeFrameNoDelay(reinterpret_cast<const unsigned char*>(stream.constData()),
                                                 int(stream.size()), planes, &info);
        // The decoder can take the data without handing out a picture yet; flushing asks for the
        // one it holds back. A buffer status of 1 means that the planes are filled.
        if (status == 0 && info.iBufferStatus != 1)
            status = decoder->FlushFrame(planes, &info);
        if (status == 0 && info.iBufferStatus == 1) {
            const SSysMEMBuffer& frame = info.UsrData.sSystemBuffer;
            picture = QImage(frame.iWidth, frame.iHeight, QImage::Format_RGB32);
            // The planes belong to the decoder, so the pixels are copied out before it is shut
            // down.
            for (int row = 0; row < frame.iHeight; ++row)
                for (int col = 0; col < frame.iWidth; ++col) {
                    const int c = planes[0][row * frame.iStride[0] + col] - 16;
                    // Both colour planes share the second stride, and halving row and column gives
                    // four pixels the same sample.
                    const int d = planes[1][(row / 2) * frame.iStride[1] + col / 2] - 128;
                    const int e = planes[2][(row / 2) * frame.iStride[1] + col / 2] - 128;
                    // Rounding can pass the ends of the range, hence the bounds: pure red is coded
                    // as Y 82 and V 240, which comes back as 65604 >> 8 = 256 and is held at 255.
                    picture.setPixel(col, row,
                                     qRgb(qBound(0, (298 * c + 409 * e + 128) >> 8, 255),
                                          qBound(0, (298 * c - 100 * d - 208 * e + 128) >> 8, 255),
                                          qBound(0, (298 * c + 516 * d + 128) >> 8, 255)));
                }
        }
        decoder->Uninitialize();
    }
    WelsDestroyDecoder(decoder);
    return picture;
}

// The mean is taken over pixels and channels, from 0 for equal pictures to 255; a pixel that is 6
// off in one channel adds 2. Null pictures or unequal sizes give the largest value, so a failed
// decode cannot pass for a close match.
double meanDifference(const QImage& a, const QImage& b) {
    if (a.size() != b.size() || a.isNull())
        return 255;
    double total = 0;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x) {
            const QRgb p = a.pixel(x, y);
            const QRgb q = b.pixel(x, y);
            total +=
                std::abs(qRed(p) - qRed(q)) + std::abs(qGreen(p) - qGreen(q)) + std::abs(qBlue(p) - qBlue(q));
        }
    return total / (3.0 * a.width() * a.height());
}

} // namespace H264Pictures
