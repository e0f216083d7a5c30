/*
 * Builds a region from vertical stripes of known hue and saturation and checks the three hue
 * centres found in it. Hues run from 0 to 179 and wrap round, so the tests include reds on both
 * sides of zero. A region without three usable colours comes back with a pixel count of 0, while
 * an accepted one keeps its count.
 */
#include "colorcode/ColourCodeHues.h"
#include "ColourCodeTestImage.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

struct Stripe {
    uint8_t hue;
    uint8_t saturation;
};

// A region 10 pixels high of vertical stripes ten pixels wide each, between unlabelled rows.
ColourCodeCandidate cluster(const std::vector<Stripe>& stripes, int threshold = 60) {
    const int width = 10 * int(stripes.size()), height = 12;
    ColourCodeImagePtr hue(ColourCodeCreateImage(ColourCodeGetSize(width, height), 8, 1));
    ColourCodeImagePtr sat(ColourCodeCreateImage(ColourCodeGetSize(width, height), 8, 1));
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            ColourCodeRow(hue.get(), y)[x] = stripes[x / 10].hue;
            ColourCodeRow(sat.get(), y)[x] = stripes[x / 10].saturation;
        }
    }
    std::vector<uint16_t> labels(size_t(width) * height, 1);
    // Row 0 belongs to another region, and row 11 lies at max_y, outside the ten rows counted
    // below.
    std::fill(labels.begin(), labels.begin() + width, 2);
    ColourCodeCandidate c;
    ColourCodeInitCandidates(&c, 1);
    c.min_x = 0, c.min_y = 0, c.max_x = width, c.max_y = 11;
    c.pixel_count = width * 10;
    // The seeds are in degrees, while the hue plane holds half degrees, so they stand for 0, 60
    // and 120 there.
    const int seeds[3] = {0, 120, 240};
    return ColourCodeClusterHues(labels.data(), hue.get(), sat.get(), c, 1, threshold, 3, seeds);
}

TEST(ColourCodeHues, ThreeColoursGiveTheirHueCentres) {
    const ColourCodeCandidate c = cluster({{4, 200}, {62, 200}, {116, 200}});
    EXPECT_EQ(c.pixel_count, 300);
    EXPECT_NEAR(c.hue_centre[0], 4, 1);
    EXPECT_NEAR(c.hue_centre[1], 62, 1);
    EXPECT_NEAR(c.hue_centre[2], 116, 1);
}

TEST(ColourCodeHues, RedsOnBothSidesOfZeroFallTogether) {
    const ColourCodeCandidate c = cluster({{178, 200}, {60, 200}, {2, 200}, {120, 200}});
    ASSERT_EQ(c.pixel_count, 400);
    // A plain mean of 178 and 2 would be 90, in the middle of the green side. Averaged across the
    // wrap they meet at 0, and rounding may give 179.
    EXPECT_TRUE(c.hue_centre[0] == 0 || c.hue_centre[0] == 179) << c.hue_centre[0];
    EXPECT_NEAR(c.hue_centre[1], 60, 1);
    const ColourCodeCandidate below = cluster({{172, 200}, {60, 200}, {174, 200}, {120, 200}});
    // With both reds below zero, at 172 and 174, the centre must come back as 173 and not as a
    // negative hue.
    EXPECT_NEAR(below.hue_centre[0], 173, 1);
}

TEST(ColourCodeHues, RegionsWithoutThreeUsableColoursAreRejected) {
    const std::pair<const char*, std::vector<Stripe>> cases[] = {
        {"two colours", {{0, 200}, {60, 200}, {60, 200}}},
        {"third colour at the threshold", {{0, 200}, {60, 200}, {120, 60}}},
        {"hues cleared by an earlier read", {{0, 200}, {0, 200}, {0, 200}}},
    };
    for (const auto& [name, stripes] : cases)
        EXPECT_EQ(cluster(stripes).pixel_count, 0) << name;
    // The threshold is exclusive: a third stripe at saturation 60 was refused above, and one at 61
    // is accepted.
    EXPECT_EQ(cluster({{0, 200}, {60, 200}, {120, 61}}).pixel_count, 300);
}

} // namespace
