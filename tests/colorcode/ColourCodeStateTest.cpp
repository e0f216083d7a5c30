/*
 * Checks the colour decoder's shared state and the helpers for its result records. The fixture
 * builds the globals anew for each test, so gains changed in one test do not reach the next. The
 * table tests set gains first and then rebuild or balance, because the tables hold values computed
 * from the gains at that moment. The record tests work on local arrays alone.
 */
#include "ColourCodeTestImage.h"
#include "colorcode/ColourCodeDecoder.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

class ColourCodeStateTest : public ::testing::Test {
protected:
    void SetUp() override {
        ColourCodeResetGlobals();
        ColourCodeInit();
        // Fetched after the initialisation, and not to be used once TearDown has reset the
        // globals.
        state = ColourCodeGetGlobals()->state;
        ASSERT_NE(state, nullptr);
    }
    void TearDown() override { ColourCodeResetGlobals(); }

    // A plane has 32 steps per channel, red slowest and blue fastest. Colour (40, 200, 100) falls
    // into steps 5, 25 and 12, so its entry is 5 * 1024 + 25 * 32 + 12 = 5932.
    int at(const uint8_t* plane, int red, int green, int blue) const {
        return plane[(red / 8) * 1024 + (green / 8) * 32 + blue / 8];
    }

    ColourCodeState* state = nullptr;
};

TEST_F(ColourCodeStateTest, StartsWithTheDefaultParameters) {
    EXPECT_EQ(state->sat_min, 60);
    EXPECT_EQ(state->sat_min2, 120);
    EXPECT_EQ(state->gain, -1.0);
    EXPECT_EQ(state->scale, 2);
    EXPECT_EQ(state->radius[0], -1);
    EXPECT_EQ(state->hue_centre[2], 240);
}

TEST_F(ColourCodeStateTest, ColourPlanesClassifyPureAndDullColours) {
    struct Case {
        int red, green, blue, colourClass, halfHue, mark, mark2;
    };
    // (248, 160, 160) has saturation 88 * 255 / 248 = 90, between sat_min 60 and sat_min2 120, so
    // it gets a class and the first mark only; (248, 200, 200) reaches 49 and gets nothing. (56,
    // 0, 0) is fully saturated but too dark. Hues are stored halved: blue's 240 as 120.
    const Case cases[] = {
        {248, 0, 0, 50, 0, 20, 20},    {0, 248, 0, 75, 60, 20, 20},   {0, 0, 248, 100, 120, 20, 20},
        {248, 0, 40, 50, 176, 20, 20}, {128, 128, 128, 0, 0, 0, 0},   {56, 0, 0, 0, 0, 0, 0},
        {248, 200, 200, 0, 0, 0, 0},   {248, 160, 160, 50, 0, 20, 0}, {248, 248, 0, 75, 30, 20, 20},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.red << "," << c.green << "," << c.blue);
        EXPECT_EQ(at(state->lut_class, c.red, c.green, c.blue), c.colourClass);
        EXPECT_EQ(at(state->lut_hue, c.red, c.green, c.blue), c.halfHue);
        EXPECT_EQ(at(state->lut_mark, c.red, c.green, c.blue), c.mark);
        EXPECT_EQ(at(state->lut_mark2, c.red, c.green, c.blue), c.mark2);
    }
    EXPECT_EQ(at(state->lut_val, 40, 200, 100), 200);
    EXPECT_EQ(at(state->lut_sat, 40, 200, 100), (200 - 40) * 255 / 200);
}

TEST_F(ColourCodeStateTest, LevelTablesFollowTheGains) {
    state->gain = 0.0;
    ColourCodeBuildTables(state);
    // A copy, since the next build overwrites the table in place.
    const std::vector<int> plain(state->level_r, state->level_r + 256);
    EXPECT_EQ(plain[255], 31);
    EXPECT_EQ(plain[17], 2);
    state->gain = 1.0;
    ColourCodeBuildTables(state);
    EXPECT_EQ(std::vector<int>(state->level_g, state->level_g + 256), plain);
    // The gains multiply: 2 * 0.5 leaves red plain, grey 100 becomes 100 * 2 / 8 = 25, and blue
    // 200 would reach 50 but is held at 31.
    state->gain = 2.0;
    state->gain_r = 0.5;
    ColourCodeBuildTables(state);
    EXPECT_EQ(std::vector<int>(state->level_r, state->level_r + 256), plain);
    EXPECT_EQ(state->level_grey[100], 25);
    EXPECT_EQ(state->level_b[200], 31);
}

ColourCodeImagePtr filled(int width, int height, uint8_t blue, uint8_t green, uint8_t red) {
    ColourCodeImagePtr image(ColourCodeCreateImage(ColourCodeGetSize(width, height), 8, 3));
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            uint8_t* p = ColourCodeRow(image.get(), y) + x * 3;
            p[0] = blue, p[1] = green, p[2] = red;
        }
    }
    return image;
}

TEST_F(ColourCodeStateTest, AutoBalanceMeasuresTheGreyCentre) {
    state->gain = 0.0;
    ColourCodeAutoBalance(filled(320, 240, 150, 180, 200).get(), state);
    // Red and blue are brought to green's level: 180 / 200 = 0.9 and 180 / 150 = 1.2.
    EXPECT_DOUBLE_EQ(state->gain_r, 0.9);
    EXPECT_DOUBLE_EQ(state->gain_g, 1.0);
    EXPECT_DOUBLE_EQ(state->gain_b, 1.2);
    EXPECT_EQ(state->level_r[200], 22);
    EXPECT_EQ(state->level_b[150], 22);
    EXPECT_EQ(state->level_grey[176], int(180.0 / 176 * 176 * 0.125));
    EXPECT_EQ(state->gain, 0.0);
}

TEST_F(ColourCodeStateTest, AutoBalanceKeepsPlainLevelsForDarkOrColourfulCentres) {
    state->gain = 0.0;
    for (const auto& image :
         {filled(320, 240, 50, 50, 50), filled(320, 240, 20, 20, 220), filled(10, 10, 150, 180, 200)}) {
        // Moved off 1.0 before each call, so that a gain left untouched would show.
        state->gain_r = 0.3;
        ColourCodeAutoBalance(image.get(), state);
        EXPECT_EQ(state->gain_r, 1.0);
        EXPECT_EQ(state->gain_b, 1.0);
        EXPECT_EQ(state->level_b[255], 31);
        EXPECT_EQ(state->level_r[100], 12);
    }
}

codes record(int64_t id, std::vector<std::pair<int, int>> cells) {
    codes r{};
    r.id = id;
    r.cell_num = int(cells.size());
    for (size_t i = 0; i < cells.size(); ++i) {
        r.cx[i] = cells[i].first;
        r.cy[i] = cells[i].second;
        r.cc[i] = int(i % 3);
    }
    r.p0_x = 1, r.p1_y = 2, r.p2_x = 3, r.p3_y = 4;
    r.cc[197] = 5, r.cc[199] = -6, r.hue[0] = -6, r.hue[2] = 230;
    return r;
}

TEST_F(ColourCodeStateTest, ScalingMultipliesCornersAndCellCentres) {
    codes r = record(1, {{10, 20}, {30, 40}});
    // Lies past cell_num, so scaling must leave it alone.
    r.cx[2] = 7;
    ColourCodeScaleCandidates(&r, 1, 2);
    EXPECT_EQ(r.p0_x, 2);
    EXPECT_EQ(r.p3_y, 8);
    EXPECT_EQ(r.cx[1], 60);
    EXPECT_EQ(r.cy[0], 40);
    EXPECT_EQ(r.cx[2], 7);
}

TEST_F(ColourCodeStateTest, DuplicatesOfEarlierResultsAreNotAppended) {
    std::vector<codes> results(kColourCodeMaxResults);
    results[0] = record(8, {{100, 100}, {110, 100}});
    int count = 1;
    // Cell (109, 91) lies within 9 of (100, 100) on both axes under the same id, so its record
    // becomes -2. Record 9 has another id and is 10 away. Appending skips -2 but takes -1.
    std::vector<codes> found{record(8, {{300, 300}, {109, 91}}), record(9, {{300, 300}, {100, 90}}),
                             record(-1, {{50, 50}}), record(-2, {{70, 70}})};
    ColourCodeMarkDuplicates(results.data(), count, found.data(), int(found.size()));
    EXPECT_EQ(found[0].id, -2);
    EXPECT_EQ(found[1].id, 9);
    ColourCodeAppendResults(results.data(), &count, found.data(), int(found.size()));
    ASSERT_EQ(count, 3);
    EXPECT_EQ(results[1].id, 9);
    EXPECT_EQ(results[1].cx[1], 100);
    EXPECT_EQ(results[1].cc[197], 5);
    EXPECT_EQ(results[1].hue[2], 230);
    EXPECT_EQ(results[2].id, -1);
}

TEST_F(ColourCodeStateTest, AppendRefusesABatchThatWouldReachTheLimit) {
    std::vector<codes> results(kColourCodeMaxResults);
    std::vector<codes> found(2, record(4, {{1, 1}}));
    // A batch goes in whole or not at all: 510 + 2 = 512 is refused, 510 + 1 = 511 is taken.
    int count = 510;
    ColourCodeAppendResults(results.data(), &count, found.data(), 2);
    EXPECT_EQ(count, 510);
    ColourCodeAppendResults(results.data(), &count, found.data(), 1);
    EXPECT_EQ(count, 511);
}

} // namespace
