#pragma once

#include "ColourCodeImageGenerator.h"
#include "colorcode/ColourCodeImage.h"

#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <vector>

// A decoder image filled from a rendered frame.
inline ColourCodeImagePtr toDecoderImage(const ColourCodeFrame& frame) {
    ColourCodeImagePtr image(ColourCodeCreateImage(ColourCodeGetSize(frame.width, frame.height), 8, 3));
    for (int y = 0; y < frame.height; ++y)
        std::memcpy(ColourCodeRow(image.get(), y), frame.bgr.data() + size_t(y) * frame.width * 3,
                    size_t(frame.width) * 3);
    return image;
}

// A one-channel plane drawn as text, one string per row, each character mapped to a byte.
inline ColourCodeImagePtr planeFrom(const std::vector<std::string>& rows,
                                    const std::function<uint8_t(char)>& value) {
    const int width = rows.empty() ? 0 : int(rows[0].size());
    ColourCodeImagePtr image(ColourCodeCreateImage(ColourCodeGetSize(width, int(rows.size())), 8, 1));
    for (size_t y = 0; y < rows.size(); ++y)
        for (int x = 0; x < width; ++x)
            ColourCodeRow(image.get(), int(y))[x] = value(rows[y][x]);
    return image;
}
