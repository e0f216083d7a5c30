/*
 * Checks the first and last stages of decoding: pixels are classified into a mask, connected mask
 * pixels are numbered as regions, and decoded candidates are copied to the results. In the mask,
 * 20 is a saturated pixel and 10 a gap that was closed, and both belong to a region. A region's
 * number is its label in the image and also its index in the candidate array, whose slot 0 stands
 * for no region. The classification tests need the global state set up and its tables built before
 * a frame is passed in.
 */
#include "colorcode/ColourCodeRegions.h"
#include "ColourCodeTestImage.h"
#include "colorcode/ColourCodeDecoder.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

uint8_t saturated(char c) {
    return c == 'X' ? 20 : c == '+' ? 10 : 0;
}

struct Labelled {
    std::vector<uint16_t> labels;
    std::vector<ColourCodeCandidate> candidates;
};

// Copies the candidates into a vector and frees the returned array, so the tests need no clean-up.
// The vector includes slot 0, which makes its size the number of regions plus one.
Labelled label(const ColourCodeImage* mask) {
    Labelled out{std::vector<uint16_t>(size_t(mask->width) * mask->height), {}};
    int n = -1;
    ColourCodeCandidate* candidates = ColourCodeLabelComponents(mask, out.labels.data(), &n);
    out.candidates.assign(candidates, candidates + n);
    ColourCodeFree(candidates);
    return out;
}

TEST(ColourCodeRegions, MasksBelowFivePixelsHoldNoRegion) {
    for (const auto& rows : {std::vector<std::string>{"XXXX", "XXXX", "XXXX", "XXXX"},
                             std::vector<std::string>{"XXXXXXXX", "XXXXXXXX", "XXXXXXXX", "XXXXXXXX"}}) {
        const Labelled l = label(planeFrom(rows, saturated).get());
        ASSERT_EQ(l.candidates.size(), 1u);
        // Slot 0 is present even without regions and is initialised, with -1 for the identifier
        // and the cell colours.
        EXPECT_EQ(l.candidates[0].id, -1);
        EXPECT_EQ(l.candidates[0].cell_colour[199], -1);
    }
}

TEST(ColourCodeRegions, RegionsStartInsideButReachTheOuterRowsAndColumns) {
    const auto mask = planeFrom({"X.......", //
                                 "..X.....", //
                                 ".X+X....", //
                                 "........", //
                                 ".....X..", //
                                 ".....X..", //
                                 ".....X.."},
                                saturated);
    // The corner pixel at (0, 0) starts no region. The first group is held together through its
    // middle pixel of value 10 and reaches row 1 and column 1.
    const Labelled l = label(mask.get());
    ASSERT_EQ(l.candidates.size(), 3u);
    auto at = [&](int x, int y) { return l.labels[y * 8 + x]; };
    EXPECT_EQ(at(0, 0), 0);
    EXPECT_EQ(at(2, 2), 1);
    EXPECT_EQ(at(2, 1), 1);
    EXPECT_EQ(at(1, 2), 1);
    EXPECT_EQ(at(5, 6), 2);
    const ColourCodeCandidate& a = l.candidates[1];
    EXPECT_EQ(a.pixel_count, 4);
    EXPECT_EQ(a.min_x, 1);
    EXPECT_EQ(a.min_y, 1);
    // Here the maximum is the last pixel's own coordinate, not one past it.
    EXPECT_EQ(a.max_x, 3);
    EXPECT_EQ(a.max_y, 2);
    // The pixel in the last row carries the label but is not counted.
    const ColourCodeCandidate& b = l.candidates[2];
    EXPECT_EQ(b.pixel_count, 2);
    EXPECT_EQ(b.max_y, 5);
    EXPECT_EQ(b.id, -1);
}

TEST(ColourCodeRegions, LabellingStopsAtTheLargestLabel) {
    // Isolated pixels on every second row and column: about 74,000 regions.
    const int width = 600, height = 500;
    ColourCodeImagePtr mask(ColourCodeCreateImage(ColourCodeGetSize(width, height), 8, 1));
    ColourCodeFillImage(mask.get(), 0);
    // 298 columns by 248 rows make 73904 separate pixels, more than a 16-bit label can number.
    for (int y = 2; y < height - 2; y += 2)
        for (int x = 2; x < width - 2; x += 2)
            ColourCodeRow(mask.get(), y)[x] = 20;
    const Labelled l = label(mask.get());
    // Labels 1 to 65535 plus slot 0. Regions met later stay unlabelled, as the last isolated
    // pixel, checked below, shows.
    ASSERT_EQ(l.candidates.size(), 65536u);
    EXPECT_EQ(l.candidates[65535].pixel_count, 1);
    EXPECT_EQ(*std::max_element(l.labels.begin(), l.labels.end()), 65535);
    EXPECT_EQ(l.labels[size_t(height - 4) * width + width - 4], 0);
}

class ColourCodeClassifyTest : public ::testing::Test {
protected:
    void SetUp() override {
        ColourCodeResetGlobals();
        ColourCodeInit();
        // The state belongs to the globals, so it is fetched anew after each reset and
        // initialisation. The gain is then fixed before the tables are built.
        state = ColourCodeGetGlobals()->state;
        state->gain = 0.0;
        ColourCodeBuildTables(state);
    }
    void TearDown() override { ColourCodeResetGlobals(); }

    // Two red blocks on grey, one pixel apart.
    std::vector<uint8_t> classify(int radius) {
        ColourCodeImagePtr frame(ColourCodeCreateImage(ColourCodeGetSize(14, 12), 8, 3));
        for (int y = 0; y < 12; ++y) {
            for (int x = 0; x < 14; ++x) {
                // Columns 2 to 4 and 6 to 8 of rows 3 to 8 are red, which leaves column 5 as the
                // gap the radius may close.
                const bool red = y >= 3 && y <= 8 && ((x >= 2 && x <= 4) || (x >= 6 && x <= 8));
                uint8_t* p = ColourCodeRow(frame.get(), y) + x * 3;
                p[0] = red ? 30 : 150, p[1] = red ? 30 : 150, p[2] = red ? 220 : 150;
            }
        }
        const ColourCodeSize size = ColourCodeGetSize(14, 12);
        // Kept in the fixture so that a test can label the mask after this method has returned.
        mask.reset(ColourCodeCreateImage(size, 8, 1));
        ColourCodeImagePtr mask2(ColourCodeCreateImage(size, 8, 1)), sat(ColourCodeCreateImage(size, 8, 1)),
            hue(ColourCodeCreateImage(size, 8, 1)), cells(ColourCodeCreateImage(size, 8, 1));
        // A start value of 9 shows that classification clears the cell map.
        ColourCodeFillImage(cells.get(), 9);
        std::fill(std::begin(state->radius), std::end(state->radius), radius);
        ColourCodeClassifyPixels(frame.get(), mask.get(), mask2.get(), sat.get(), hue.get(), cells.get(),
                                 state);
        EXPECT_EQ(ColourCodeRow(cells.get(), 5)[5], 0);
        // The table is indexed by the top five bits of red, green and blue. For this red pixel 220
        // / 8 = 27 and 30 / 8 = 3, which gives entry 27747.
        EXPECT_EQ(ColourCodeRow(sat.get(), 5)[4], state->lut_sat[27 * 1024 + 3 * 32 + 3]);
        EXPECT_EQ(ColourCodeRow(mask2.get(), 5)[4], 20);
        std::vector<uint8_t> values;
        for (int y = 0; y < 12; ++y)
            values.insert(values.end(), ColourCodeRow(mask.get(), y), ColourCodeRow(mask.get(), y) + 14);
        return values;
    }

    ColourCodeState* state = nullptr;
    ColourCodeImagePtr mask;
};

TEST_F(ColourCodeClassifyTest, ClosedGapsJoinRegions) {
    const std::vector<uint8_t> values = classify(1);
    EXPECT_EQ(values[5 * 14 + 5], 10);
    EXPECT_EQ(values[5 * 14 + 4], 20);
    // One joined region plus slot 0. With radius 0 the blocks stay apart, and the same call gives
    // 3.
    EXPECT_EQ(label(mask.get()).candidates.size(), 2u);
}

TEST_F(ColourCodeClassifyTest, RadiusZeroClosesNothing) {
    for (uint8_t v : classify(0))
        EXPECT_TRUE(v == 0 || v == 20);
    EXPECT_EQ(label(mask.get()).candidates.size(), 3u);
}

// Fills just enough of a candidate to follow it into the results. An id of -1 makes one that was
// not decoded and must be skipped.
ColourCodeCandidate decoded(int64_t id, int hue0) {
    ColourCodeCandidate c;
    ColourCodeInitCandidates(&c, 1);
    c.id = id;
    c.cell_count = 2;
    c.cell_x[1] = 40, c.cell_y[1] = 41, c.cell_colour[1] = 2;
    c.p0_x = 1, c.p3_y = 8;
    c.hue_centre[0] = hue0, c.hue_centre[1] = 60, c.hue_centre[2] = 118;
    return c;
}

TEST(ColourCodeRegionsCopy, DecodedCandidatesBecomeResultsUpToTheLimit) {
    std::vector<ColourCodeCandidate> candidates{decoded(-1, 0), decoded(5, 175), decoded(-1, 0),
                                                decoded(7, 3)};
    std::vector<codes> results(kColourCodeMaxResults);
    // Copying does not clear the result first: with two cells, entry 5 is not written and must
    // keep this value, as must hue entry 4.
    results[0].cc[5] = 77;
    results[0].hue[4] = 66;
    int count = 0;
    ColourCodeCopyResults(candidates.data(), results.data(), 4, &count);
    ASSERT_EQ(count, 2);
    EXPECT_EQ(results[0].id, 5);
    EXPECT_EQ(results[0].cell_num, 2);
    EXPECT_EQ(results[0].cx[1], 40);
    EXPECT_EQ(results[0].cc[1], 2);
    EXPECT_EQ(results[0].cc[5], 77);
    EXPECT_EQ(results[0].hue[4], 66);
    EXPECT_EQ(results[0].p3_y, 8);
    // The end of the colour array carries the hues as well, entry 199 the first and 198 the
    // second. Centre 175 doubles to 350 and is stored as -10, and centre 60 as 120.
    EXPECT_EQ(results[0].cc[199], -10);
    EXPECT_EQ(results[0].hue[0], -10);
    EXPECT_EQ(results[0].cc[198], 120);
    EXPECT_EQ(results[0].hue[2], 236);
    EXPECT_EQ(results[1].id, 7);
    EXPECT_EQ(results[1].hue[0], 6);

    // Results are appended from the given count. Identifier 5 goes to slot 510 and 7 to slot 511,
    // but the count ends at 511. The next call therefore writes 5 over slot 511 and stops, and a
    // count of 512 is left unchanged.
    count = 510;
    ColourCodeCopyResults(candidates.data(), results.data(), 4, &count);
    EXPECT_EQ(count, 511);
    EXPECT_EQ(results[511].id, 7);
    ColourCodeCopyResults(candidates.data(), results.data(), 4, &count);
    EXPECT_EQ(count, 511);
    EXPECT_EQ(results[511].id, 5);
    count = 512;
    ColourCodeCopyResults(candidates.data(), results.data(), 4, &count);
    EXPECT_EQ(count, 512);
}

} // namespace
