#pragma once

#include "colorcode/ColourCodeImage.h"

#include <QImage>
#include <QString>

// A camera frame copied into the decoder's three-channel image, or why it cannot be.
struct ColourCodeFrameCopy {
    // Smaller frames cannot hold a code inside the decoder's border; larger ones outgrow its work
    // planes.
    static constexpr int minSide = 16;
    static constexpr int maxSide = 4096;

    ColourCodeImagePtr image;
    QString error;

    // Takes a frame of 32-bit pixels whose bytes are blue, green, red and alpha (or padding); the
    // alpha byte is dropped.
    static ColourCodeFrameCopy fromFrame(const QImage& frame);
};
