/*
 * Sets the decoder's defaults, builds its colour tables and adjusts its gains to the light. The
 * tables hold hue, saturation, value, marks and colour class for 32 levels each of red, green and
 * blue, so that a pixel needs one lookup instead of a conversion. Balancing samples the middle of
 * a frame through those tables, so they must be built first. Thresholds and hue centres are baked
 * into them: after a change they have to be built again.
 */
#include "colorcode/ColourCodeState.h"

#include <algorithm>
#include <iterator>

namespace {

struct Gains {
    double grey;
    double red;
    double green;
    double blue;
};

// Maps a byte to one of the 32 table levels after applying the gain. With gain 2, 100 becomes
// level 25, while 200 would give 50 and is held at 31.
void fillLevels(int* table, double gain) {
    for (int v = 0; v < 256; ++v)
        table[v] = std::min(static_cast<int>(gain * v * 0.125), 31);
}

void buildLevels(ColourCodeState* state, const Gains& gains) {
    fillLevels(state->level_grey, gains.grey);
    fillLevels(state->level_r, gains.red);
    fillLevels(state->level_g, gains.green);
    fillLevels(state->level_b, gains.blue);
}

Gains configuredGains(const ColourCodeState* state) {
    if (state->gain == 0.0)
        return {1.0, 1.0, 1.0, 1.0};
    // The common gain multiplies the colour gains: 1.5 with a red gain of 1.2 gives 1.8 for red.
    return {state->gain, state->gain_r * state->gain, state->gain_g * state->gain,
            state->gain_b * state->gain};
}

struct Hsv {
    int hue;
    int saturation;
    int value;
    int smallest;
};

Hsv toHsv(int r, int g, int b) {
    // Greys leave early because the divisions below would be by zero.
    if (r == g && g == b)
        return {0, 0, r, r};
    int hue = 0;
    int value = 0;
    int smallest = 0;
    // Red wins ties, and its hue can be negative: equal red and blue without green give -60. The
    // caller wraps this round.
    if (r >= g && r >= b) {
        value = r;
        smallest = std::min(g, b);
        hue = (g - b) * 60 / (r - smallest);
    } else if (g < b || r > g) {
        value = b;
        smallest = std::min(g, r);
        hue = (r - g) * 60 / (b - smallest) + 240;
    } else {
        value = g;
        smallest = std::min(b, r);
        hue = (b - r) * 60 / (g - smallest) + 120;
    }
    return {hue, (value - smallest) * 255 / value, value, smallest};
}

// Colour class of a half-degree hue, given ascending bounds. Hues beyond the last bound wrap round
// to the first colour, so 50 appears twice.
uint8_t classOf(int halfHue, const int bounds[3]) {
    if (halfHue < bounds[0])
        return 50;
    if (halfHue < bounds[1])
        return 75;
    if (halfHue < bounds[2])
        return 100;
    return 50;
}

} // namespace

void ColourCodeSetParameters(ColourCodeState* state) {
    state->sat_min = 60;
    state->sat_min2 = 120;
    state->val_min = 60;
    state->low_max = 192;
    state->hue_margin = 12;
    state->gain = -1.0;
    state->gain_r = state->gain_g = state->gain_b = 1.0;
    state->mode = 2;
    state->cell_threshold = 9;
    state->scale = 2;
    // A radius below 1 switches off the closing of gaps in the masks.
    std::fill(std::begin(state->radius), std::end(state->radius), -1);
    state->hue_centre[0] = 0;
    state->hue_centre[1] = 120;
    state->hue_centre[2] = 240;
}

void ColourCodeBuildTables(ColourCodeState* state) {
    const int* c = state->hue_centre;
    // Halfway points between neighbouring hue centres, halved again to match half degrees. Centres
    // 0, 120 and 240 give 30, 90 and 150; the 360 closes the circle from the third colour to the
    // first.
    const int bounds[3] = {(c[0] + c[1]) / 2 / 2, (c[1] + c[2]) / 2 / 2, (c[0] + c[2] + 360) / 2 / 2};
    buildLevels(state, configuredGains(state));
    for (int r = 0; r < 32; ++r) {
        for (int g = 0; g < 32; ++g) {
            for (int b = 0; b < 32; ++b) {
                // Level 20, 5, 5 stands for 160, 40, 40: hue 0, saturation 191, value 160. With
                // the default thresholds it is marked in both masks and gets class 50.
                const Hsv hsv = toHsv(8 * r, 8 * g, 8 * b);
                int halfHue = hsv.hue / 2;
                if (halfHue < 0)
                    halfHue += 180;
                // Leaves out pale pixels, whose smallest channel is high, and dark ones, whose hue
                // is unreliable.
                const bool bright = hsv.smallest < state->low_max && hsv.value > state->val_min;
                const bool counts = bright && hsv.saturation > state->sat_min;
                const int index = r * 1024 + g * 32 + b;
                state->lut_sat[index] = static_cast<uint8_t>(hsv.saturation);
                state->lut_hue[index] = static_cast<uint8_t>(halfHue);
                state->lut_val[index] = static_cast<uint8_t>(hsv.value);
                // The mark must stay 20, the value that gap closing looks for.
                state->lut_mark[index] = counts ? 20 : 0;
                state->lut_class[index] = counts ? classOf(halfHue, bounds) : 0;
                state->lut_mark2[index] = bright && hsv.saturation > state->sat_min2 ? 20 : 0;
            }
        }
    }
}

namespace {

// Grows with the frame to keep the sample count down: a side of 1000 gives step 5, so its middle
// fifth yields 40 positions.
int sampleStep(int size) {
    return size < 400 ? 2 : size / 200;
}

// Gains that bring the grey parts of the frame's centre to a mid grey; 1.0 when too few are seen.
Gains measureGains(const ColourCodeImage* image, const ColourCodeState* state) {
    const int w = image->width;
    const int h = image->height;
    const int stepX = sampleStep(w);
    const int stepY = sampleStep(h);
    int64_t sumR = 0, sumG = 0, sumB = 0, sumGrey = 0, kept = 0;
    for (int y = 2 * h / 5; y < 3 * h / 5; y += stepY) {
        const uint8_t* row = ColourCodeRow(image, y);
        for (int x = 2 * w / 5; x < 3 * w / 5; x += stepX) {
            const uint8_t* p = row + x * 3;
            // Indexes with the raw bytes, not with the gain levels, so earlier gains do not
            // influence the measurement.
            const int index = (p[2] / 8) * 1024 + (p[1] / 8) * 32 + p[0] / 8;
            const int value = state->lut_val[index];
            // Keeps pixels that are nearly grey and neither dark nor close to white, since only
            // these show the tint of the light.
            if (state->lut_sat[index] >= 120 || value < 61 || value > 239)
                continue;
            sumB += p[0];
            sumG += p[1];
            sumR += p[2];
            sumGrey += (p[0] + p[1] + p[2]) / 3;
            ++kept;
        }
    }
    // The count is tested first, which keeps the divisions after it from dividing by zero; the
    // tests on the means limit the colour gains to about 3.
    if (kept < 101 || sumR / kept < 61 || sumG / kept < 61 || sumB / kept < 61)
        return {1.0, 1.0, 1.0, 1.0};
    const auto mean = [kept](int64_t sum) { return double(sum / kept); };
    // A mean red of 120 gives a red gain of 1.5, which would lift it to 180.
    return {180.0 / mean(sumGrey), 180.0 / mean(sumR), 180.0 / mean(sumG), 180.0 / mean(sumB)};
}

} // namespace

void ColourCodeAutoBalance(const ColourCodeImage* image, ColourCodeState* state) {
    // A gain other than 0 is a fixed setting, and the frame is not examined.
    if (state->gain != 0.0) {
        buildLevels(state, configuredGains(state));
        return;
    }
    const Gains gains = measureGains(image, state);
    buildLevels(state, gains);
    // The common gain stays 0, so the next call measures again. Until then, rebuilding the tables
    // would put the levels back to neutral.
    state->gain_r = gains.red;
    state->gain_g = gains.green;
    state->gain_b = gains.blue;
}
