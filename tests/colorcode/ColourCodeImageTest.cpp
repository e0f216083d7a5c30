/*
 * Checks image headers, memory blocks, release, reduction and filling, which the other image steps
 * build on. Rows are padded to a multiple of four bytes, so code must step by width_step and not
 * by width times channels. Pixel blocks start at multiples of 32, and impossible sizes or
 * unsupported depths give a null pointer instead of an image. An image is freed through the
 * address of its pointer, which is then cleared.
 */
#include "colorcode/ColourCodeImage.h"
#include "ColourCodeTestImage.h"

#include <gtest/gtest.h>

#include <cstdint>

namespace {

TEST(ColourCodeImage, HeaderSetUpRoundsRowsToFourBytes) {
    struct Case {
        int width, height, channels, widthStep, imageSize, storedChannels;
    };
    // A row of 721 pixels with three channels needs 2163 bytes and is padded to 2164, and one of 5
    // bytes is padded to 8. Channel counts of 0 or less are stored as 1, and a width of 0 is valid
    // but needs no bytes.
    const Case cases[] = {
        {1280, 720, 3, 3840, 2764800, 3},
        {721, 1, 3, 2164, 2164, 3},
        {5, 2, 1, 8, 16, 1},
        {5, 2, 0, 8, 16, 1},
        {5, 2, -4, 8, 16, 1},
        {0, 7, 3, 0, 0, 3},
    };
    for (const Case& c : cases) {
        ColourCodeImage header;
        ASSERT_EQ(ColourCodeInitImageHeader(&header, c.width, c.height, 8, c.channels, 0, 4), &header);
        EXPECT_EQ(header.size, int(sizeof(ColourCodeImage)));
        EXPECT_EQ(header.width_step, c.widthStep) << c.width << "x" << c.channels;
        EXPECT_EQ(header.image_size, c.imageSize);
        EXPECT_EQ(header.channels, c.storedChannels);
        // Setting up a header allocates nothing: the pixel pointer stays null.
        EXPECT_EQ(header.image_data, nullptr);
        EXPECT_EQ(header.roi, nullptr);
    }
}

TEST(ColourCodeImage, BadSizesAndDepthsGiveNoImage) {
    ColourCodeImage header;
    EXPECT_EQ(ColourCodeInitImageHeader(&header, -1, 4, 8, 1, 0, 4), nullptr);
    // Even after a refused size the header has been reset, with its size field filled in and its
    // width at 0.
    EXPECT_EQ(header.size, int(sizeof(ColourCodeImage)));
    EXPECT_EQ(header.width, 0);
    EXPECT_EQ(ColourCodeInitImageHeader(nullptr, 4, 4, 8, 1, 0, 4), nullptr);
    // 100000 x 3 x 100000 is 30 billion bytes, more than the int field image_size can hold.
    EXPECT_EQ(ColourCodeInitImageHeader(&header, 100000, 100000, 8, 3, 0, 4), nullptr);
    EXPECT_EQ(ColourCodeCreateImage(ColourCodeGetSize(4, 4), 16, 1), nullptr);
    EXPECT_EQ(ColourCodeCreateImage(ColourCodeGetSize(4, -4), 8, 1), nullptr);
}

TEST(ColourCodeImage, AllocGivesAlignedBlocksWithinItsLimits) {
    // A request for 0 bytes also returns a real block. Writing every byte lets a memory checker
    // catch a block that is too short.
    for (int64_t count : {int64_t(0), int64_t(1), int64_t(4095), int64_t(4096), int64_t(100000)}) {
        auto* block = static_cast<uint8_t*>(ColourCodeAlloc(count));
        ASSERT_NE(block, nullptr);
        EXPECT_EQ(reinterpret_cast<uintptr_t>(block) % 32, 0u);
        for (int64_t i = 0; i < count; ++i)
            block[i] = uint8_t(i);
        ColourCodeFree(block);
    }
    EXPECT_EQ(ColourCodeAlloc(-1), nullptr);
    // One byte above 2 to the power of 30 is refused.
    EXPECT_EQ(ColourCodeAlloc((int64_t(1) << 30) + 1), nullptr);
}

TEST(ColourCodeImage, ReleaseClearsThePointerAndToleratesRepeats) {
    ColourCodeImage* image = ColourCodeCreateImage(ColourCodeGetSize(0, 3), 8, 3);
    ASSERT_NE(image, nullptr);
    // An image without columns still has a pixel block, so a null block does not mean an empty
    // image.
    EXPECT_NE(image->image_data, nullptr);
    EXPECT_EQ(reinterpret_cast<uintptr_t>(image->image_data) % 32, 0u);
    ColourCodeReleaseImage(&image);
    EXPECT_EQ(image, nullptr);
    // Releasing a pointer that is already cleared, or passing no address at all, must do nothing.
    ColourCodeReleaseImage(&image);
    ColourCodeReleaseImage(nullptr);
}

TEST(ColourCodeImage, CreateDataKeepsAnExistingBlock) {
    ColourCodeImagePtr image(ColourCodeCreateImage(ColourCodeGetSize(4, 4), 8, 1));
    uint8_t* block = image->image_data;
    // The image already has pixels. Replacing the block here would lose the first one and leave
    // earlier row pointers dangling.
    ColourCodeCreateData(image.get());
    EXPECT_EQ(image->image_data, block);
    EXPECT_EQ(image->image_data_origin, block);
}

TEST(ColourCodeImage, DownsampleTakesEveryKthPixelOfEveryKthRow) {
    ColourCodeImagePtr source(ColourCodeCreateImage(ColourCodeGetSize(1281, 721), 8, 3));
    for (int y = 0; y < 721; ++y)
        for (int x = 0; x < 1281; ++x)
            for (int c = 0; c < 3; ++c)
                ColourCodeRow(source.get(), y)[x * 3 + c] = uint8_t(x * 7 + y * 13 + c);
    for (int k : {2, 4}) {
        ColourCodeImagePtr small(ColourCodeDownsample(source.get(), k));
        ASSERT_NE(small, nullptr);
        // Incomplete steps at the right and bottom are dropped: 1281 x 721 becomes 640 x 360 for 2
        // and 320 x 180 for 4.
        EXPECT_EQ(small->width, 1281 / k);
        EXPECT_EQ(small->height, 721 / k);
        EXPECT_EQ(small->channels, 3);
        for (int y = 0; y < small->height; y += 37)
            for (int x = 0; x < small->width; x += 41)
                for (int c = 0; c < 3; ++c)
                    ASSERT_EQ(ColourCodeRow(small.get(), y)[x * 3 + c], uint8_t(x * k * 7 + y * k * 13 + c));
    }
    EXPECT_EQ(ColourCodeDownsample(source.get(), 0), nullptr);
}

TEST(ColourCodeImage, FillSetsPixelsButNotRowPadding) {
    ColourCodeImagePtr grey(ColourCodeCreateImage(ColourCodeGetSize(5, 2), 8, 1));
    // Marks the whole block, padding included. Rows are 8 bytes long for 5 pixels, so bytes 5 to 7
    // must still hold the mark after the fill.
    std::memset(grey->image_data, 0xAB, grey->image_size);
    ColourCodeFillImage(grey.get(), 7);
    for (int y = 0; y < 2; ++y) {
        for (int x = 0; x < 5; ++x)
            EXPECT_EQ(ColourCodeRow(grey.get(), y)[x], 7);
        for (int x = 5; x < grey->width_step; ++x)
            EXPECT_EQ(ColourCodeRow(grey.get(), y)[x], 0xAB);
    }
    ColourCodeImagePtr colour(ColourCodeCreateImage(ColourCodeGetSize(3, 3), 8, 3));
    ColourCodeFillImage(colour.get(), 200);
    // Three pixels of three channels make 9 bytes, and all channels take the same value.
    for (int i = 0; i < 9; ++i)
        EXPECT_EQ(ColourCodeRow(colour.get(), 2)[i], 200);
}

} // namespace
