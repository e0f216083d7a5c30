#pragma once

#include "ColourCodeImageGenerator.h"
#include "colorcode/ColourCodeImage.h"

#include <cstring>
#include <memory>

// A decoder image that releases itself, filled from a rendered frame.
struct ColourCodeImageRelease {
    void operator()(ColourCodeImage* image) const { ColourCodeReleaseImage(&image); }
};
using ColourCodeImagePtr = std::unique_ptr<ColourCodeImage, ColourCodeImageRelease>;

inline ColourCodeImagePtr toDecoderImage(const ColourCodeFrame& frame) {
    ColourCodeImagePtr image(ColourCodeCreateImage(ColourCodeGetSize(frame.width, frame.height), 8, 3));
    for (int y = 0; y < frame.height; ++y)
        std::memcpy(ColourCodeRow(image.get(), y), frame.bgr.data() + size_t(y) * frame.width * 3,
                    size_t(frame.width) * 3);
    return image;
}
