#pragma once

#include <QByteArray>
#include <QImage>

// H.264 pictures made and read with openh264 directly, to check the terminal's coder and to feed
// its decoder.
namespace H264Pictures {

// A test picture: colour bands over a gradient, so that scaling and decoding errors show.
QImage testPicture(int width, int height);
// The picture coded as one IDR frame in Annex B form with 4-byte start codes (SPS, PPS, slices).
QByteArray coded(const QImage& picture);
// The first picture a stream decodes to; null when it decodes to none.
QImage decoded(const QByteArray& stream);
// Mean absolute difference per colour channel of two pictures of one size.
double meanDifference(const QImage& a, const QImage& b);

} // namespace H264Pictures
