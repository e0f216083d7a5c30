/*
 * Allocates, describes, shrinks, fills and releases the decoder's images. An image is two aligned
 * blocks, a header and its pixels, created in that order and released together. The pointer that
 * malloc returned is kept in the word just before each block, so these blocks must go back through
 * ColourCodeFree and not through free. Failures are logged and reported as null, with whatever was
 * already allocated given back.
 */
#include "colorcode/ColourCodeImage.h"

#include "core/Logging.h"

#include <climits>
#include <cstdlib>
#include <cstring>

namespace {

constexpr int64_t kLargestBlock = int64_t(1) << 30;
constexpr uintptr_t kBlockAlign = 32;

void** startWord(void* block) {
    return static_cast<void**>(block) - 1;
}

} // namespace

void* ColourCodeAlloc(int64_t count) {
    if (count < 0 || count > kLargestBlock) {
        qCWarning(lcColorCode) << "Negative or too large argument of Alloc function";
        return nullptr;
    }
    // The block starts at most 32 bytes plus one pointer after the start, so even the smaller
    // slack leaves room for all `count` bytes.
    const int64_t slack = count < 4096 ? 32 : 64;
    void* start = std::malloc(static_cast<size_t>(count + slack + int64_t(sizeof(void*))));
    if (!start) {
        qCWarning(lcColorCode).noquote() << QStringLiteral("Out of memory device %1").arg(count);
        return nullptr;
    }
    // Rounding down after adding a full alignment leaves room for the pointer word. With 8-byte
    // pointers, a start of 4112 gives 4152, rounded down to 4128; the word then sits at 4120,
    // still inside the allocation.
    const uintptr_t address =
        (reinterpret_cast<uintptr_t>(start) + sizeof(void*) + kBlockAlign) & ~(kBlockAlign - 1);
    void* block = reinterpret_cast<void*>(address);
    *startWord(block) = start;
    return block;
}

void ColourCodeFree(void* block) {
    if (block)
        std::free(*startWord(block));
}

ColourCodeImage* ColourCodeInitImageHeader(ColourCodeImage* header, int width, int height, int depth,
                                           int channels, int origin, int align) {
    if (!header) {
        qCWarning(lcColorCode) << "null pointer to header";
        return nullptr;
    }
    // Zeroing also clears the pixel pointers; ColourCodeCreateData relies on this to tell a new
    // header from one that already has pixels.
    std::memset(static_cast<void*>(header), 0, sizeof(ColourCodeImage));
    header->size = sizeof(ColourCodeImage);
    // Sizes whose pixel data would not fit the int fields are refused like negative ones.
    const int64_t rowBytes = (int64_t(depth & 0x7fffffff) * (channels < 2 ? 1 : channels) * width + 7) / 8;
    const int64_t step = align > 0 ? (align + rowBytes - 1) / align * align : rowBytes;
    if (width < 0 || height < 0 || step > INT_MAX || step * height > INT_MAX) {
        qCWarning(lcColorCode) << "Bad input roi";
        return nullptr;
    }
    header->width = width;
    header->height = height;
    header->channels = channels < 2 ? 1 : channels;
    header->depth = depth;
    header->align = align;
    header->origin = origin;
    header->width_step = static_cast<int>(step);
    header->image_size = static_cast<int>(step * height);
    return header;
}

ColourCodeImage* ColourCodeCreateImageHeader(ColourCodeSize size, int depth, int channels) {
    if (depth != 8) {
        qCWarning(lcColorCode) << "8 bit images only supported";
        return nullptr;
    }
    auto* header = static_cast<ColourCodeImage*>(ColourCodeAlloc(sizeof(ColourCodeImage)));
    if (header && !ColourCodeInitImageHeader(header, size.width, size.height, 8, channels, 0, 4)) {
        ColourCodeFree(header);
        return nullptr;
    }
    return header;
}

void ColourCodeCreateData(ColourCodeImage* image) {
    if (image->image_data) {
        qCWarning(lcColorCode) << "Data is already allocated";
        return;
    }
    image->image_data = static_cast<uint8_t*>(ColourCodeAlloc(image->image_size));
    // The second pointer remembers the start of the allocation; it is the one
    // ColourCodeReleaseImage frees.
    image->image_data_origin = image->image_data;
}

ColourCodeImage* ColourCodeCreateImage(ColourCodeSize size, int depth, int channels) {
    ColourCodeImage* image = ColourCodeCreateImageHeader(size, depth, channels);
    if (!image)
        return nullptr;
    ColourCodeCreateData(image);
    // Releasing through the local pointer sets it to null, so a failed pixel allocation makes the
    // function return null.
    if (!image->image_data)
        ColourCodeReleaseImage(&image);
    return image;
}

void ColourCodeReleaseImage(ColourCodeImage** image) {
    if (!image) {
        qCWarning(lcColorCode) << "Null pointer error in ReleaseImage";
        return;
    }
    ColourCodeImage* released = *image;
    // Releasing through an already cleared pointer does nothing, so a second call on the same
    // variable is harmless.
    if (!released)
        return;
    *image = nullptr;
    uint8_t* pixels = released->image_data_origin;
    released->image_data = nullptr;
    released->image_data_origin = nullptr;
    ColourCodeFree(pixels);
    ColourCodeFree(released);
}

ColourCodeSize ColourCodeGetSize(int width, int height) {
    return {width, height};
}

// Keeps the top left pixel of each factor by factor block, without averaging. With factor 2, pixel
// 3 of a small row comes from pixel 6, and a width of 641 gives 320, dropping the last column. The
// caller owns the result.
ColourCodeImage* ColourCodeDownsample(const ColourCodeImage* image, int factor) {
    if (!image || !image->image_data || factor < 1) {
        qCWarning(lcColorCode) << "Bad argument of Downsample function";
        return nullptr;
    }
    ColourCodeImage* small = ColourCodeCreateImage(
        ColourCodeGetSize(image->width / factor, image->height / factor), 8, image->channels);
    if (!small)
        return nullptr;
    const int channels = image->channels;
    for (int y = 0; y < small->height; ++y) {
        const uint8_t* from = ColourCodeRow(image, y * factor);
        uint8_t* to = ColourCodeRow(small, y);
        for (int x = 0; x < small->width; ++x)
            std::memcpy(to + x * channels, from + x * factor * channels, channels);
    }
    return small;
}

void ColourCodeFillImage(ColourCodeImage* image, uint8_t value) {
    if (image->channels != 1 && image->channels != 3)
        return;
    // Row padding is left untouched.
    const int rowBytes = image->width * image->channels;
    for (int y = 0; y < image->height; ++y)
        std::memset(ColourCodeRow(image, y), value, rowBytes);
}
