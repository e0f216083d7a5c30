/*
 * Holds the limits, the result record and the shared working state for reading colour codes. A
 * caller keeps one ColourCodeState and passes it to the functions below. The three level tables
 * turn colour bytes into levels, and the levels combine into one index that picks the same
 * colour's entry in each lut_ table.
 */
#pragma once

#include "colorcode/ColourCodeImage.h"

#include <cstdint>

constexpr int kColourCodeMaxCells = 200;
constexpr int kColourCodeMaxResults = 512;
// One entry for each mix of three 5-bit levels: 32 * 32 * 32 = 32768, so the last index is 31 *
// 1024 + 31 * 32 + 31 = 32767.
constexpr int kColourCodePlaneSize = 32 * 32 * 32;

// One code found in a frame, in frame pixels.
struct codes {
    int64_t id;
    int cell_num;
    int p0_x, p0_y, p1_x, p1_y, p2_x, p2_y, p3_x, p3_y;
    int cx[kColourCodeMaxCells];
    int cy[kColourCodeMaxCells];
    int cc[kColourCodeMaxCells];
    int hue[6];
};

// Colour tables indexed by the 5-bit levels r * 1024 + g * 32 + b, the level tables and the parameters.
struct ColourCodeState {
    uint8_t lut_sat[kColourCodePlaneSize];
    uint8_t lut_hue[kColourCodePlaneSize];
    uint8_t lut_val[kColourCodePlaneSize];
    uint8_t lut_mark[kColourCodePlaneSize];
    uint8_t lut_mark2[kColourCodePlaneSize];
    uint8_t lut_class[kColourCodePlaneSize];
    int level_grey[256];
    int level_r[256];
    int level_g[256];
    int level_b[256];
    int sat_min;
    int sat_min2;
    int val_min;
    int low_max;
    int hue_margin;
    double gain;
    double gain_r;
    double gain_g;
    double gain_b;
    uint8_t mode;
    int cell_threshold;
    int scale;
    int radius[3];
    int hue_centre[3];
};

// The level tables must be filled first, with levels from 0 to 31, or the index leaves its plane.
// Bytes come in blue, green, red order, though red weighs most: levels r 1, g 2, b 3 give 1024 +
// 64 + 3 = 1091.
inline int ColourCodeLutIndex(const ColourCodeState* state, uint8_t blue, uint8_t green, uint8_t red) {
    return state->level_r[red] * 1024 + state->level_g[green] * 32 + state->level_b[blue];
}

void ColourCodeSetParameters(ColourCodeState* state);
void ColourCodeBuildTables(ColourCodeState* state);
void ColourCodeAutoBalance(const ColourCodeImage* image, ColourCodeState* state);
