/*
 * Runs a decode on a reduced copy of the frame and scales the records found back to frame
 * coordinates. One process-wide state holds the parameters and tables, created on the first
 * decode. Parameters left negative are filled from defaults that adjust themselves: after each
 * frame the number of codes found decides whether the next frame keeps or changes them. As this
 * state is shared without a lock, decodes must not overlap.
 */
#include "colorcode/ColourCodeDecoder.h"

#include "colorcode/ColourCodeDetect.h"
#include "core/Logging.h"

#include <algorithm>
#include <cstdlib>
#include <iterator>

namespace {

constexpr ColourCodeGlobals kProcessStart{nullptr, false, 0.0, 1, 0, 0};
constexpr int kDuplicateDistance = 10;

ColourCodeGlobals globals = kProcessStart;

// Which parameters this call took from the self-adjusting defaults.
struct Automatic {
    bool gain;
    bool radius;
};

// A negative gain or first radius marks the setting as automatic. The result records which ones
// were, because the markers are overwritten here.
Automatic applyDefaults(ColourCodeState* state) {
    const Automatic automatic{state->gain < 0.0, state->radius[0] < 0};
    if (automatic.gain) {
        state->gain = globals.default_gain;
        state->gain_r = state->gain_g = state->gain_b = 1.0;
    }
    if (automatic.radius)
        std::fill(std::begin(state->radius), std::end(state->radius), globals.default_radius);
    return automatic;
}

// Puts the negative markers back, so that the next call picks up the defaults as they stand then.
void restoreDefaults(ColourCodeState* state, Automatic automatic) {
    if (automatic.gain)
        state->gain = -1.0;
    if (automatic.radius)
        state->radius[0] = -1;
}

// Keeps the automatic settings while frames yield most of the best count, else tries the next ones.
void adapt(int found, Automatic automatic) {
    ColourCodeGlobals& g = globals;
    // Up to a fifth below the best still counts as a hit. With a best of 10, finding 8 resets the
    // counter to 3, while finding 7 lowers it.
    if (found >= 1 && g.best_count - found <= g.best_count / 5)
        g.miss_count = 3;
    else
        --g.miss_count;
    g.best_count = std::max(g.best_count, found);
    // Forgets a best count that recent frames no longer come near, so a new scene is judged on its
    // own.
    if (g.miss_count < 0)
        g.best_count = 0;
    // After a hit, two misses are tolerated and the third brings the counter to 0 and changes the
    // defaults. Settings given explicitly are left alone.
    if (g.miss_count >= 1 || !(automatic.gain || automatic.radius))
        return;
    // From the start values the radius goes 1, 2, 0, 2, 0 and so on, and the gain flips between 0
    // and 1 on each step to radius 0.
    if (g.default_radius == 2) {
        g.default_radius = 0;
        g.default_gain = g.default_gain == 1.0 ? 0.0 : 1.0;
    } else {
        g.default_radius = 2;
    }
}

bool isFrame(const ColourCodeImage* frame) {
    return frame && frame->image_data && frame->channels == 3 && frame->depth == 8;
}

// One pair of cell centres less than 10 apart on both axes is enough: (100, 50) matches (109, 41)
// but not (110, 50).
bool near(const codes& a, const codes& b) {
    for (int i = 0; i < a.cell_num; ++i)
        for (int j = 0; j < b.cell_num; ++j)
            if (std::abs(a.cx[i] - b.cx[j]) < kDuplicateDistance &&
                std::abs(a.cy[i] - b.cy[j]) < kDuplicateDistance)
                return true;
    return false;
}

void copyRecord(const codes& from, codes& to) {
    to.id = from.id;
    to.cell_num = from.cell_num;
    to.p0_x = from.p0_x, to.p0_y = from.p0_y, to.p1_x = from.p1_x, to.p1_y = from.p1_y;
    to.p2_x = from.p2_x, to.p2_y = from.p2_y, to.p3_x = from.p3_x, to.p3_y = from.p3_y;
    std::copy_n(from.cx, from.cell_num, to.cx);
    std::copy_n(from.cy, from.cell_num, to.cy);
    std::copy_n(from.cc, from.cell_num, to.cc);
    // These three entries are copied separately because they may lie beyond the first cell_num
    // entries.
    std::copy(from.cc + 197, from.cc + 200, to.cc + 197);
    std::copy_n(from.hue, 3, to.hue);
}

} // namespace

// If allocation fails, `ready` stays false and the next decode tries again.
void ColourCodeInit() {
    auto* state = static_cast<ColourCodeState*>(ColourCodeAlloc(sizeof(ColourCodeState)));
    if (!state)
        return;
    ColourCodeSetParameters(state);
    ColourCodeBuildTables(state);
    globals.state = state;
    globals.ready = true;
}

void ColourCodeDecode(const ColourCodeImage* frame, codes* results, int* count) {
    *count = 0;
    if (!globals.ready)
        ColourCodeInit();
    ColourCodeState* state = globals.state;
    if (!state)
        return;
    const Automatic automatic = applyDefaults(state);
    // Rebuilt for each call, since the defaults just applied may differ from those of the last
    // frame.
    ColourCodeBuildTables(state);
    if (!frame)
        return;
    ColourCodeDetectFrame(frame, results, count, state);
    restoreDefaults(state, automatic);
    adapt(*count, automatic);
}

void ColourCodeDetectFrame(const ColourCodeImage* frame, codes* results, int* count, ColourCodeState* state) {
    // Forces the radii into non-increasing order, so 1, 3, 2 becomes 1, 1, 1, and keeps the second
    // saturation limit at or above the first.
    state->radius[1] = std::min(state->radius[1], state->radius[0]);
    state->radius[2] = std::min(state->radius[2], state->radius[1]);
    state->sat_min2 = std::max(state->sat_min2, state->sat_min);
    *count = 0;
    if (!isFrame(frame)) {
        if (frame)
            qCWarning(lcColorCode) << "Frame is not an 8-bit image of three channels";
        return;
    }
    auto* buffer =
        static_cast<codes*>(ColourCodeAlloc(int64_t(kColourCodeMaxResults) * int64_t(sizeof(codes))));
    ColourCodeImage* small = ColourCodeDownsample(frame, state->scale);
    // Stays null when the reduced image could not be made, which skips the detection and leaves
    // the count at 0.
    ColourCodeImage* mask =
        small ? ColourCodeCreateImage(ColourCodeGetSize(small->width, small->height), 8, 1) : nullptr;
    if (buffer && mask) {
        int n = 0;
        ColourCodeDetect(small, mask, buffer, &n, state);
        // Scaling comes before the comparison and the append, because `results` holds frame
        // coordinates.
        ColourCodeScaleCandidates(buffer, n, state->scale);
        ColourCodeMarkDuplicates(results, *count, buffer, n);
        ColourCodeAppendResults(results, count, buffer, n);
    }
    ColourCodeReleaseImage(&small);
    ColourCodeReleaseImage(&mask);
    ColourCodeFree(buffer);
}

// Reverses the downsampling in place: with a factor of 2, a corner at 40 moves to 80.
void ColourCodeScaleCandidates(codes* records, int count, int factor) {
    for (int i = 0; i < count; ++i) {
        codes& r = records[i];
        for (int* corner : {&r.p0_x, &r.p0_y, &r.p1_x, &r.p1_y, &r.p2_x, &r.p2_y, &r.p3_x, &r.p3_y})
            *corner *= factor;
        for (int j = 0; j < r.cell_num; ++j) {
            r.cx[j] *= factor;
            r.cy[j] *= factor;
        }
    }
}

// Marks a candidate that lies on an earlier result with id -2, which the append step leaves out.
// The size test matches the one there, so a batch that will not be appended is not compared.
void ColourCodeMarkDuplicates(const codes* results, int resultCount, codes* candidates, int count) {
    if (resultCount + count >= kColourCodeMaxResults || count < 1)
        return;
    for (int i = 0; i < count; ++i) {
        codes& candidate = candidates[i];
        if (candidate.id == -2)
            continue;
        for (int r = 0; r < resultCount && candidate.id != -2; ++r)
            if (near(candidate, results[r]))
                candidate.id = -2;
    }
}

// Adds a batch as a whole or not at all. With 500 results, 12 more candidates would reach 512 and
// are refused, so the total stays at 511 or below.
void ColourCodeAppendResults(codes* results, int* resultCount, const codes* candidates, int count) {
    if (*resultCount + count >= kColourCodeMaxResults || count < 1)
        return;
    for (int i = 0; i < count; ++i) {
        if (candidates[i].id == -1 || candidates[i].id >= 0)
            copyRecord(candidates[i], results[(*resultCount)++]);
    }
}

const ColourCodeGlobals* ColourCodeGetGlobals() {
    return &globals;
}

// Clearing the globals after the free removes the stale pointer and the `ready` flag together.
void ColourCodeResetGlobals() {
    ColourCodeFree(globals.state);
    globals = kProcessStart;
}
