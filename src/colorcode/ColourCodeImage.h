#pragma once

#include <cstdint>
#include <memory>

// The decoder's own 8-bit image record. The header keeps a fixed field order so that frames can be
// handed over from plain C code as well.

struct qzImageROI;

struct ColourCodeImage {
    int size;
    int id;
    int channels;
    int alpha_channel;
    int depth;
    char color_model[4];
    char channel_seq[4];
    int data_order;
    int origin;
    int align;
    int width;
    int height;
    qzImageROI* roi;
    void* mask_roi;
    void* image_id;
    void* tile_info;
    int image_size;
    uint8_t* image_data;
    int width_step;
    int border_mode[4];
    int border_const[4];
    uint8_t* image_data_origin;
};

struct ColourCodeSize {
    int width;
    int height;
};

// 32-byte aligned block, or null; give it back with ColourCodeFree.
void* ColourCodeAlloc(int64_t count);
void ColourCodeFree(void* block);

ColourCodeImage* ColourCodeInitImageHeader(ColourCodeImage* header, int width, int height, int depth,
                                           int channels, int origin, int align);
ColourCodeImage* ColourCodeCreateImageHeader(ColourCodeSize size, int depth, int channels);
void ColourCodeCreateData(ColourCodeImage* image);
ColourCodeImage* ColourCodeCreateImage(ColourCodeSize size, int depth, int channels);
void ColourCodeReleaseImage(ColourCodeImage** image);
ColourCodeSize ColourCodeGetSize(int width, int height);
ColourCodeImage* ColourCodeDownsample(const ColourCodeImage* image, int factor);
void ColourCodeFillImage(ColourCodeImage* image, uint8_t value);

inline uint8_t* ColourCodeRow(const ColourCodeImage* image, int y) {
    return image->image_data + static_cast<int64_t>(y) * image->width_step;
}

// An image that releases itself.
struct ColourCodeImageRelease {
    void operator()(ColourCodeImage* image) const { ColourCodeReleaseImage(&image); }
};
using ColourCodeImagePtr = std::unique_ptr<ColourCodeImage, ColourCodeImageRelease>;
