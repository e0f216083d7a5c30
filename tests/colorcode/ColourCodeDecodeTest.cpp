/*
 * Renders synthetic camera frames, runs the complete decoder on them and compares identifiers,
 * colours, positions and outlines with what was drawn. Frames with damaged codes, noise or
 * unsupported formats must give a count of 0. The decoder keeps its radius, gain and success
 * counters in globals between calls, so a result can depend on the frames before it. The fixture
 * therefore resets the globals around every test, and loops over unrelated scenes reset them
 * again. The last tests leave that state alone on purpose and follow how it moves from call to
 * call.
 */
#include "ColourCodeImageGenerator.h"
#include "ColourCodeTestImage.h"
#include "colorcode/ColourCodeDecoder.h"

#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <vector>

namespace {

class ColourCodeDecodeTest : public ::testing::Test {
protected:
    void SetUp() override { ColourCodeResetGlobals(); }
    void TearDown() override { ColourCodeResetGlobals(); }

    // Count starts at -1 so that a decoder which returns without setting it cannot pass for one
    // that found nothing.
    int decode(const ColourCodeScene& scene) {
        const ColourCodeImagePtr image = toDecoderImage(ColourCodeImageGenerator::render(scene));
        int count = -1;
        ColourCodeDecode(image.get(), results.data(), &count);
        return count;
    }

    // The decoder is given no array length, so there must be room for the maximum number of
    // results. Entries are not cleared between calls: only those below the returned count belong
    // to the latest frame.
    std::vector<codes> results = std::vector<codes>(kColourCodeMaxResults);
};

ColourCodePlacement placement(int64_t id, double bend, double angle, double cellSize, double x = 320,
                              double y = 240) {
    ColourCodePlacement p;
    p.colours = ColourCodeImageGenerator::coloursForIdentifier(id);
    p.bendDegrees = bend;
    p.angleDegrees = angle;
    p.cellSize = cellSize;
    p.centreX = x;
    p.centreY = y;
    return p;
}

// Adds slight blur and noise to every scene built here, the empty page included, so that no test
// depends on perfectly sharp edges.
ColourCodeScene camera(std::vector<ColourCodePlacement> codes) {
    ColourCodeScene scene;
    scene.blurSigma = 0.8;
    scene.noise = 6;
    scene.codes = std::move(codes);
    return scene;
}

struct Case {
    int64_t id;
    double bend;
    double angle;
    double cellSize;
    double castRed;
    double castBlue;
};

TEST_F(ColourCodeDecodeTest, EveryIdentifierReadsAsItselfWithItsCellsInChainOrder) {
    // The list spans the range of identifiers up to 838860, the largest: 838860 x 5 = 4194300 is
    // the last multiple of five that fits in 22 bits. Bend, angle, cell size and colour cast vary
    // along with it.
    const Case cases[] = {
        {0, 0, 0, 16, 1.0, 1.0},          {1, 0, 30, 12, 1.0, 1.0},          {10, 120, 0, 10, 1.0, 1.0},
        {12, 200, -40, 12, 1.08, 0.92},   {4095, 300, 75, 9, 1.0, 1.0},      {77777, 0, 90, 11, 0.92, 1.08},
        {524288, 60, 150, 14, 1.05, 1.0}, {699050, 250, 200, 10, 1.0, 0.95}, {838860, 0, -15, 8, 1.0, 1.0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message()
                     << "identifier " << c.id << " bend " << c.bend << " angle " << c.angle);
        // Gives each case the same starting radius and gain, whatever the case before it left
        // behind.
        ColourCodeResetGlobals();
        const ColourCodePlacement code = placement(c.id, c.bend, c.angle, c.cellSize);
        ColourCodeScene scene = camera({code});
        scene.castRed = c.castRed;
        scene.castBlue = c.castBlue;
        ASSERT_EQ(decode(scene), 1);
        const codes& r = results[0];
        EXPECT_EQ(r.id, c.id);
        ASSERT_EQ(r.cell_num, 25);
        for (int cell = 0; cell < 25; ++cell) {
            // Comparing cell by cell also proves the reading direction, because a code read from
            // its far end would list the colours in reverse.
            EXPECT_EQ(r.cc[cell], code.colours[cell]) << "cell " << cell;
            const auto [x, y] = ColourCodeImageGenerator::cellCentre(code, cell);
            // The allowance is half a cell plus 2 pixels, so 10 pixels for cells of 16 and 6 for
            // cells of 8.
            EXPECT_NEAR(r.cx[cell], x, c.cellSize / 2 + 2) << "cell " << cell;
            EXPECT_NEAR(r.cy[cell], y, c.cellSize / 2 + 2) << "cell " << cell;
        }
        // Result hues are in degrees, twice the stored centre. A first hue just below the wrap is
        // reported as negative, for example 350 as -10, which is why its distance from 0 can be
        // tested directly.
        EXPECT_TRUE(std::abs(r.hue[0]) < 30 && std::abs(r.hue[1] - 120) < 40 && std::abs(r.hue[2] - 230) < 40)
            << r.hue[0] << " " << r.hue[1] << " " << r.hue[2];
    }
}

TEST_F(ColourCodeDecodeTest, MeasuredWhiteBalanceReadsUnderAStrongCast) {
    // Under this warm light the paper is saturated enough to join the first mask unbalanced.
    ColourCodeScene scene = camera({placement(2024, 90, 10, 12)});
    scene.castRed = 1.25;
    scene.castBlue = 0.8;
    ASSERT_EQ(decode(scene), 1);
    EXPECT_EQ(results[0].id, 2024);
    // The measured gains must work against the cast: red is lowered because the light adds it, and
    // blue is raised because the light lacks it.
    EXPECT_LT(ColourCodeGetGlobals()->state->gain_r, 0.8);
    EXPECT_GT(ColourCodeGetGlobals()->state->gain_b, 1.1);
}

TEST_F(ColourCodeDecodeTest, OutlineSurroundsTheCode) {
    const ColourCodePlacement code = placement(31, 0, 0, 12);
    ASSERT_EQ(decode(camera({code})), 1);
    const codes& r = results[0];
    // Straight along the x axis: 300 x 12 pixels around (320, 240).
    const int xs[] = {r.p0_x, r.p1_x, r.p2_x, r.p3_x};
    const int ys[] = {r.p0_y, r.p1_y, r.p2_y, r.p3_y};
    EXPECT_NEAR(*std::min_element(xs, xs + 4), 170, 8);
    EXPECT_NEAR(*std::max_element(xs, xs + 4), 470, 8);
    EXPECT_NEAR(*std::min_element(ys, ys + 4), 234, 8);
    EXPECT_NEAR(*std::max_element(ys, ys + 4), 246, 8);
}

TEST_F(ColourCodeDecodeTest, SeveralCodesInOneFrameAreEachReadOnce) {
    ASSERT_EQ(decode(camera({placement(3, 0, 0, 10, 320, 120), placement(7, 0, 0, 10, 320, 240),
                             placement(5, 180, 0, 10, 320, 330)})),
              3);
    // Sorted first, because the order of results within a frame is not part of what is tested.
    std::vector<int64_t> ids{results[0].id, results[1].id, results[2].id};
    std::sort(ids.begin(), ids.end());
    EXPECT_EQ(ids, (std::vector<int64_t>{3, 5, 7}));
}

// Lets a scene hold colour sequences that belong to no identifier, such as ones that are too short
// or wrongly ended.
ColourCodePlacement withColours(std::vector<int> colours) {
    ColourCodePlacement p = placement(0, 0, 10, 12);
    p.colours = std::move(colours);
    return p;
}

TEST_F(ColourCodeDecodeTest, FramesWithoutAReadableCodeGiveNone) {
    std::vector<int> broken = ColourCodeImageGenerator::coloursForIdentifier(4242);
    // Leaves 12 coloured cells on either side of cell 12, so neither part has the required 25.
    broken[12] = -1;
    std::vector<int> wrongEnd = ColourCodeImageGenerator::coloursForIdentifier(4242);
    // The swap makes a wrong ending without a repeated colour only if cell 22 is not 1. The true
    // ending is then 1, 2, and the swapped 2, 1 is the one that belongs after a 1.
    ASSERT_NE(wrongEnd[22], 1);
    std::swap(wrongEnd[23], wrongEnd[24]);
    std::vector<int> shortChain = ColourCodeImageGenerator::coloursForIdentifier(4242);
    shortChain.erase(shortChain.begin() + 5, shortChain.begin() + 8); // keeps neighbours different
    std::vector<int> twoColours(25);
    // Colours 0 and 1 alternate, so adjoining cells still differ and only the third colour is
    // absent.
    for (int i = 0; i < 25; ++i)
        twoColours[i] = i % 2;

    const std::pair<const char*, std::vector<ColourCodePlacement>> cases[] = {
        {"empty page", {}},
        {"broken chain", {withColours(broken)}},
        {"wrong end pattern", {withColours(wrongEnd)}},
        {"number not a multiple of five", {withColours(ColourCodeImageGenerator::coloursForNumber(21))}},
        {"22 cells", {withColours(shortChain)}},
        {"two colours", {withColours(twoColours)}},
        {"too close to the edge", {placement(99, 0, 0, 12, 320, 6)}},
    };
    for (const auto& [name, codes] : cases) {
        SCOPED_TRACE(name);
        ColourCodeResetGlobals();
        EXPECT_EQ(decode(camera(codes)), 0);
    }
}

// These inputs must set the count to 0 and return, not leave it at -1: a null frame, a
// single-channel image and an image of 3 x 1 pixels.
TEST_F(ColourCodeDecodeTest, FramesThatAreNotThreeChannelImagesGiveNone) {
    int count = -1;
    ColourCodeDecode(nullptr, results.data(), &count);
    EXPECT_EQ(count, 0);
    ColourCodeImagePtr grey(ColourCodeCreateImage(ColourCodeGetSize(64, 48), 8, 1));
    ColourCodeFillImage(grey.get(), 128);
    count = -1;
    ColourCodeDecode(grey.get(), results.data(), &count);
    EXPECT_EQ(count, 0);
    ColourCodeImagePtr tiny(ColourCodeCreateImage(ColourCodeGetSize(3, 1), 8, 3));
    ColourCodeFillImage(tiny.get(), 90);
    count = -1;
    ColourCodeDecode(tiny.get(), results.data(), &count);
    EXPECT_EQ(count, 0);
}

// Builds a frame directly in blue, green, red byte order, without the generator. The seed affects
// only the noise of kind 0, so the other kinds repeat exactly from call to call.
ColourCodeFrame hostile(int width, int height, uint32_t seed, int kind) {
    ColourCodeFrame frame{width, height, std::vector<uint8_t>(size_t(width) * height * 3)};
    std::mt19937 random(seed);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            uint8_t* p = frame.bgr.data() + (size_t(y) * width + x) * 3;
            const uint8_t pure[3][3] = {{20, 20, 230}, {20, 230, 20}, {230, 20, 20}};
            switch (kind) {
            case 0: // colour noise
                p[0] = uint8_t(random()), p[1] = uint8_t(random()), p[2] = uint8_t(random());
                break;
            case 1: // pure colours in single pixels, like the finest possible cells
                // The halved coordinates give squares of 2 x 2 pixels: columns 0 and 1 share a
                // colour and column 2 takes the next one.
                std::copy_n(pure[(x / 2 + y / 2) % 3], 3, p);
                break;
            default: // one saturated colour everywhere
                std::copy_n(pure[0], 3, p);
            }
        }
    }
    return frame;
}

TEST_F(ColourCodeDecodeTest, HostileFramesGiveNoneAndStayInBounds) {
    // Six calls run through every radius and both gains.
    for (int kind = 0; kind < 3; ++kind) {
        for (int call = 0; call < 6; ++call) {
            const ColourCodeImagePtr image = toDecoderImage(hostile(640, 480, uint32_t(call), kind));
            int count = -1;
            ColourCodeDecode(image.get(), results.data(), &count);
            EXPECT_EQ(count, 0) << kind;
        }
    }
    // Very small frames, 1 x 4 up to 23 x 26, test the borders of the image steps, where a window
    // or a reduced image has little or no room.
    for (int size : {1, 2, 5, 11, 13, 23}) {
        const ColourCodeImagePtr image = toDecoderImage(hostile(size, size + 3, 1, 0));
        int count = -1;
        ColourCodeDecode(image.get(), results.data(), &count);
        EXPECT_EQ(count, 0);
    }
}

// The radius and gain that the next automatic call will use.
std::pair<int, double> nextSettings() {
    return {ColourCodeGetGlobals()->default_radius, ColourCodeGetGlobals()->default_gain};
}

TEST_F(ColourCodeDecodeTest, SettingsStepOnWhileNothingIsFound) {
    EXPECT_EQ(nextSettings(), (std::pair<int, double>{1, 0.0}));
    // The starting radius 1 occurs only once. After that the settings cycle through radius 2 and
    // 0, and the gain switches between 0 and 1 whenever the radius returns to 0.
    const std::pair<int, double> expected[] = {{2, 0.0}, {0, 1.0}, {2, 1.0}, {0, 0.0}, {2, 0.0}};
    for (const auto& settings : expected) {
        EXPECT_EQ(decode(camera({})), 0);
        EXPECT_EQ(nextSettings(), settings);
    }
    // The automatic parameters are handed back after each call.
    EXPECT_EQ(ColourCodeGetGlobals()->state->gain, -1.0);
    // -1 marks a value as automatic. Were the chosen radius left here, the next call would take it
    // as fixed and the stepping would stop.
    EXPECT_EQ(ColourCodeGetGlobals()->state->radius[0], -1);
}

// Codes lie 80 pixels apart, from y = 60 to y = 380 for five of them, with identifiers counting up
// from 100.
ColourCodeScene stack(int codeCount) {
    std::vector<ColourCodePlacement> codes;
    for (int i = 0; i < codeCount; ++i)
        codes.push_back(placement(100 + i, 0, 0, 8, 320, 60 + 80 * i));
    return camera(codes);
}

TEST_F(ColourCodeDecodeTest, SettingsStayWhileFramesYieldMostOfTheBestCount) {
    ASSERT_EQ(decode(stack(5)), 5);
    EXPECT_EQ(ColourCodeGetGlobals()->best_count, 5);
    // Four of the best five is still good enough, so the miss counter stays at 3.
    ASSERT_EQ(decode(stack(4)), 4);
    EXPECT_EQ(ColourCodeGetGlobals()->miss_count, 3);
    // Three of five counts as a miss. The counter falls to 2, 1 and 0, and on reaching 0 the
    // settings step on from radius 1 to radius 2.
    for (int miss = 2; miss >= 0; --miss) {
        ASSERT_EQ(decode(stack(3)), 3);
        EXPECT_EQ(ColourCodeGetGlobals()->miss_count, miss);
    }
    EXPECT_EQ(nextSettings(), (std::pair<int, double>{2, 0.0}));
}

TEST_F(ColourCodeDecodeTest, ANullFrameLeavesTheDefaultsInPlaceAsFixedValues) {
    int count = -1;
    ColourCodeDecode(nullptr, results.data(), &count);
    EXPECT_EQ(count, 0);
    const ColourCodeState* state = ColourCodeGetGlobals()->state;
    // Unlike after a real frame, gain and radius do not return to -1 but hold the defaults, and
    // the next settings have not stepped on.
    EXPECT_EQ(state->gain, 0.0);
    EXPECT_EQ(state->radius[0], 1);
    EXPECT_EQ(nextSettings(), (std::pair<int, double>{1, 0.0}));
}

} // namespace
