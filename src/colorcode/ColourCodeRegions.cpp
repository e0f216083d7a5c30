/*
 * Carries a frame from pixels to regions and from decoded candidates to results. Each pixel is
 * looked up in the colour tables to fill the masks and work planes, small gaps in the masks are
 * closed, and connected mask pixels are labelled by a breadth-first fill. One record per label
 * then gathers the region's box and pixel count. The label doubles as the index of its record,
 * with 0 kept for the background, and records whose id was set to 0 or more are finally copied
 * out.
 */
#include "colorcode/ColourCodeRegions.h"

#include "core/Logging.h"

#include <algorithm>
#include <iterator>

namespace {

// Fills an empty pixel and its empty neighbours when a marked pixel lies exactly r away to the
// right, left, above or below. Filled pixels get 10 and not 20, so they join regions but never
// cause further filling. The point must be at least r, and r at least 1, from each edge.
void closeGaps(ColourCodeImage* mask, int x, int y, int r) {
    auto at = [mask](int px, int py) -> uint8_t& { return ColourCodeRow(mask, py)[px]; };
    if (at(x, y) != 0)
        return;
    if (at(x + r, y) != 20 && at(x, y + r) != 20 && at(x - r, y) != 20 && at(x, y - r) != 20)
        return;
    for (int by = y - 1; by <= y + 1; ++by)
        for (int bx = x - 1; bx <= x + 1; ++bx)
            if (at(bx, by) == 0)
                at(bx, by) = 10;
}

void closeMaskGaps(ColourCodeImage* mask, ColourCodeImage* mask2, int r) {
    const int width = mask->width;
    const int height = mask->height;
    // A radius of -1, as set by ColourCodeSetParameters, turns gap closing off.
    if (r < 1 || r >= height - r)
        return;
    // Steps of 2 are enough because each filling covers 3 by 3 pixels.
    for (int y = r; y < height - r; y += 2) {
        for (int x = r; x < width - r; x += 2) {
            closeGaps(mask, x, y, r);
            closeGaps(mask2, x, y, r);
        }
    }
}

void fillRegion(const ColourCodeImage* mask, uint16_t* labels, ColourCodeFrontier* frontier, int x, int y,
                uint16_t label) {
    ColourCodeStartFill(frontier, x, y);
    // Each step returns the size of the ring it collected; an empty ring means the region is
    // complete.
    while (ColourCodeFloodStep(mask, labels, frontier, label) > 0) {
    }
}

void measureRegions(const ColourCodeImage* mask, const uint16_t* labels, ColourCodeCandidate* candidates) {
    const int width = mask->width;
    for (int y = 1; y < mask->height - 1; ++y) {
        for (int x = 1; x < width - 1; ++x) {
            const int label = labels[y * width + x];
            if (label == 0)
                continue;
            ColourCodeCandidate& c = candidates[label];
            ++c.pixel_count;
            c.min_x = std::min(c.min_x, x);
            c.min_y = std::min(c.min_y, y);
            c.max_x = std::max(c.max_x, x);
            c.max_y = std::max(c.max_y, y);
        }
    }
}

void copyResult(const ColourCodeCandidate& c, codes& r) {
    r.id = c.id;
    r.cell_num = c.cell_count;
    r.p0_x = c.p0_x, r.p0_y = c.p0_y, r.p1_x = c.p1_x, r.p1_y = c.p1_y;
    r.p2_x = c.p2_x, r.p2_y = c.p2_y, r.p3_x = c.p3_x, r.p3_y = c.p3_y;
    for (int j = 0; j < 3; ++j) {
        // The hues go, in whole degrees, to the end of the array whose front takes the cell
        // colours: entries 199, 198 and 197.
        r.cc[199 - j] = 2 * c.hue_centre[j];
        r.hue[j] = 2 * c.hue_centre[j];
    }
    // The first hue is written as a signed angle around 0, so a centre of 175 half degrees becomes
    // 350 and then -10.
    if (r.cc[199] >= 181)
        r.cc[199] -= 360;
    if (r.hue[0] >= 181)
        r.hue[0] -= 360;
    for (int j = 0; j < c.cell_count; ++j) {
        r.cx[j] = c.cell_x[j];
        r.cy[j] = c.cell_y[j];
        r.cc[j] = c.cell_colour[j];
    }
}

void reportOverLimit() {
    qCInfo(lcColorCode) << "Detected codes are over the limit of" << kColourCodeMaxResults - 1;
}

} // namespace

void ColourCodeClassifyPixels(const ColourCodeImage* frame, ColourCodeImage* mask, ColourCodeImage* mask2,
                              ColourCodeImage* saturation, ColourCodeImage* hue, ColourCodeImage* cellMap,
                              const ColourCodeState* state) {
    for (int y = 0; y < frame->height; ++y) {
        const uint8_t* p = ColourCodeRow(frame, y);
        uint8_t* m1 = ColourCodeRow(mask, y);
        uint8_t* m2 = ColourCodeRow(mask2, y);
        uint8_t* s = ColourCodeRow(saturation, y);
        uint8_t* h = ColourCodeRow(hue, y);
        uint8_t* cell = ColourCodeRow(cellMap, y);
        for (int x = 0; x < frame->width; ++x, p += 3) {
            const int index = ColourCodeLutIndex(state, p[0], p[1], p[2]);
            s[x] = state->lut_sat[index];
            h[x] = state->lut_hue[index];
            m1[x] = state->lut_mark[index];
            m2[x] = state->lut_mark2[index];
            cell[x] = 0;
        }
    }
    // Has to wait until both masks are complete, since it looks up to a radius ahead in rows and
    // columns.
    closeMaskGaps(mask, mask2, state->radius[0]);
}

int ColourCodeFloodStep(const ColourCodeImage* mask, uint16_t* labels, ColourCodeFrontier* frontier,
                        uint16_t label) {
    const int width = mask->width;
    const ColourCodePoint* list = frontier->list[frontier->reading];
    for (int i = 0; i < frontier->count[frontier->reading]; ++i) {
        const auto [x, y] = list[i];
        uint16_t& l = labels[y * width + x];
        // The same pixel can be listed by several neighbours. The label set on the first visit
        // makes the later ones skip it, which also lets the fill end.
        if (ColourCodeRow(mask, y)[x] == 0 || l != 0)
            continue;
        l = label;
        // A full list ends the ring early; the swap still passes on the points collected so far.
        if (!ColourCodePushNeighbours(frontier, x, y, width, mask->height))
            break;
    }
    return ColourCodeSwapFrontier(frontier);
}

ColourCodeCandidate* ColourCodeLabelComponents(const ColourCodeImage* mask, uint16_t* labels, int* count) {
    ColourCodeFrontier frontier;
    const int width = mask->width;
    // Label 0 means unlabelled, so numbering starts at 1.
    int next = 1;
    // Labels are 16 bits wide: a frame with more regions keeps the first 65,535.
    for (int y = 2; y < mask->height - 2 && next <= kColourCodeMaxLabels; ++y) {
        const uint8_t* row = ColourCodeRow(mask, y);
        for (int x = 2; x < width - 2 && next <= kColourCodeMaxLabels; ++x) {
            if (row[x] != 0 && labels[y * width + x] == 0)
                fillRegion(mask, labels, &frontier, x, y, static_cast<uint16_t>(next++));
        }
    }
    // After the scan `next` is one more than the last label, which makes room for record 0. The
    // block is raw memory, so the records must be initialised before measuring; the caller gives
    // it back with ColourCodeFree.
    auto* candidates = static_cast<ColourCodeCandidate*>(
        ColourCodeAlloc(int64_t(next) * int64_t(sizeof(ColourCodeCandidate))));
    *count = candidates ? next : 0;
    if (!candidates)
        return nullptr;
    ColourCodeInitCandidates(candidates, next);
    measureRegions(mask, labels, candidates);
    return candidates;
}

void ColourCodeInitCandidates(ColourCodeCandidate* candidates, int count) {
    for (int i = 0; i < count; ++i) {
        ColourCodeCandidate& c = candidates[i];
        // The box starts inside out so that the first measured pixel sets all four sides.
        c.min_x = c.min_y = 65535;
        c.max_x = c.max_y = 0;
        c.id = -1;
        c.pixel_count = 0;
        c.cell_count = 0;
        std::fill(std::begin(c.cell_x), std::end(c.cell_x), 0);
        std::fill(std::begin(c.cell_y), std::end(c.cell_y), 0);
        std::fill(std::begin(c.cell_colour), std::end(c.cell_colour), -1);
        std::fill(std::begin(c.hue_centre), std::end(c.hue_centre), 0);
    }
}

void ColourCodeCopyResults(const ColourCodeCandidate* candidates, codes* results, int count,
                           int* resultCount) {
    if (*resultCount >= kColourCodeMaxResults) {
        reportOverLimit();
        return;
    }
    for (int i = 1; i < count; ++i) {
        if (candidates[i].id < 0)
            continue;
        copyResult(candidates[i], results[*resultCount]);
        // The last slot is written but not counted. The total therefore stays at most
        // kColourCodeMaxResults - 1, and a later call still writes inside an array of
        // kColourCodeMaxResults entries.
        if (++*resultCount == kColourCodeMaxResults) {
            reportOverLimit();
            *resultCount = kColourCodeMaxResults - 1;
            return;
        }
    }
}
