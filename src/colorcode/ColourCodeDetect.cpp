/*
 * Finds candidate regions in a frame and tries to read an identifier from each. Pixels are
 * classified once into two masks, and each mask then gets its own pass of labelling, filtering,
 * hue clustering and up to four reading attempts. The passes share the hue, saturation, class and
 * cell planes, so the second sees what the first changed. Results of both are gathered under one
 * running count.
 */
#include "colorcode/ColourCodeDetect.h"

#include "colorcode/ColourCodeCells.h"
#include "colorcode/ColourCodeCorners.h"
#include "colorcode/ColourCodeHues.h"
#include "colorcode/ColourCodeIdentifier.h"

#include <algorithm>
#include <cstring>

namespace {

constexpr int kLeastBorder = 5;
constexpr int kLeastPixels = 50;
constexpr int kMostPixels = 28000;
// Record 0 counts too, so 25 to 75 records mean 24 to 74 cells.
constexpr int kLeastCellRecords = 25;
constexpr int kMostCellRecords = 75;
constexpr int kAttempts = 4;

// The planes of one detection, all of the frame's size.
struct WorkPlanes {
    ColourCodeImage* hue = nullptr;
    ColourCodeImage* saturation = nullptr;
    ColourCodeImage* classes = nullptr;
    ColourCodeImage* mask2 = nullptr;
    ColourCodeImage* cellMap = nullptr;
    uint16_t* labels1 = nullptr;
    uint16_t* labels2 = nullptr;

    // Tries every allocation even after a failure; the destructor releases whatever was obtained.
    // The byte count is computed in 64 bits so that large frames do not overflow an int.
    bool create(ColourCodeSize size) {
        for (ColourCodeImage** plane : {&hue, &saturation, &classes, &mask2, &cellMap})
            *plane = ColourCodeCreateImage(size, 8, 1);
        const int64_t labelBytes = int64_t(size.width) * size.height * int64_t(sizeof(uint16_t));
        for (uint16_t** labels : {&labels1, &labels2}) {
            *labels = static_cast<uint16_t*>(ColourCodeAlloc(labelBytes));
            if (*labels)
                std::memset(*labels, 0, static_cast<size_t>(labelBytes));
        }
        return hue && saturation && classes && mask2 && cellMap && labels1 && labels2;
    }
    ~WorkPlanes() {
        for (ColourCodeImage** plane : {&hue, &saturation, &classes, &mask2, &cellMap})
            ColourCodeReleaseImage(plane);
        ColourCodeFree(labels1);
        ColourCodeFree(labels2);
    }
};

// The canvas starts as the mask to be labelled and is later overwritten with class codes,
// candidate by candidate.
struct Pass {
    ColourCodeImage* canvas;
    uint16_t* labels;
    int threshold;
};

struct Detection {
    const ColourCodeImage* image;
    WorkPlanes* planes;
    const ColourCodeState* state;
    int repair;
};

// The border leaves room for cell measuring, which looks one pixel past the box. With width 640
// and repair 2, the box must lie between 5 and 635.
bool isPlausible(const ColourCodeCandidate& c, int width, int height, int repair) {
    const int border = std::max(kLeastBorder, repair);
    return c.pixel_count >= kLeastPixels && c.pixel_count <= kMostPixels && c.min_x >= border &&
           c.max_x <= width - border && c.min_y >= border && c.max_y <= height - border;
}

// One attempt of the schedule: paint (or keep the last painting), repair, split into cells, read.
ColourCodeCandidate attempt(const Detection& d, const Pass& pass, ColourCodeCandidate c, int label,
                            int round) {
    WorkPlanes& p = *d.planes;
    // Even rounds repaint and odd rounds reuse the painting, which survives because repair writes
    // to the canvas. With threshold 40 and repair 2, the rounds use 40/2, 40/1, 20/2 and 20/1.
    if (round % 2 == 0) {
        const int threshold = round == 0 ? pass.threshold : pass.threshold / 2;
        ColourCodePaintClasses(p.classes, pass.labels, p.hue, p.saturation, &c, label, threshold,
                               d.state->hue_margin, 3);
    }
    const int distance = round % 2 == 0 ? d.repair : d.repair / 2;
    ColourCodeRepairClasses(pass.canvas, p.classes, pass.labels, p.cellMap, &c, label, distance);
    int count = 0;
    ColourCodeCell* cells = ColourCodeFindCells(pass.canvas, pass.labels, p.cellMap, &c, label, &count);
    // Too few or too many cells leave the candidate unchanged, so its negative id leads to the
    // next round.
    if (cells && count >= kLeastCellRecords && count <= kMostCellRecords) {
        c = ColourCodeDecodeId(cells, count, c, 2, 5, 25, 25, d.state->cell_threshold, 3);
        c = ColourCodeFindCorners(pass.labels, c, label, d.image->width);
    }
    ColourCodeFree(cells);
    return c;
}

// Wipes the hues of a region that has been read, so the second pass, which uses the same plane, no
// longer finds them there.
void clearHue(const Detection& d, const Pass& pass, const ColourCodeCandidate& c, int label) {
    const int width = d.image->width;
    for (int y = c.min_y; y < c.max_y; ++y) {
        uint8_t* hue = ColourCodeRow(d.planes->hue, y);
        for (int x = c.min_x; x < c.max_x; ++x)
            if (pass.labels[y * width + x] == label)
                hue[x] = 0;
    }
}

// Updates the candidate in place. Clustering reports a rejected candidate with a pixel count of 0,
// and the rounds stop at the first non-negative id.
void analyse(const Detection& d, const Pass& pass, ColourCodeCandidate* c, int label) {
    if (!isPlausible(*c, d.image->width, d.image->height, d.repair))
        return;
    *c = ColourCodeClusterHues(pass.labels, d.planes->hue, d.planes->saturation, *c, label, pass.threshold, 3,
                               d.state->hue_centre);
    if (c->pixel_count == 0)
        return;
    for (int round = 0; round < kAttempts && c->id < 0; ++round)
        *c = attempt(d, pass, *c, label, round);
    if (c->id >= 0)
        clearHue(d, pass, *c, label);
}

void runPass(const Detection& d, const Pass& pass, codes* results, int* count) {
    int n = 0;
    ColourCodeCandidate* candidates = ColourCodeLabelComponents(pass.canvas, pass.labels, &n);
    if (!candidates)
        return;
    // Label 0 is the background value of the label plane, so candidates start at 1.
    for (int label = 1; label < n; ++label)
        analyse(d, pass, &candidates[label], label);
    ColourCodeCopyResults(candidates, results, n, count);
    ColourCodeFree(candidates);
}

} // namespace

void ColourCodeDetect(const ColourCodeImage* image, ColourCodeImage* mask, codes* results, int* count,
                      ColourCodeState* state) {
    *count = 0;
    WorkPlanes planes;
    if (!planes.create(ColourCodeGetSize(image->width, image->height)))
        return;
    ColourCodeAutoBalance(image, state);
    ColourCodeClassifyPixels(image, mask, planes.mask2, planes.saturation, planes.hue, planes.cellMap, state);
    // The repair distance follows the first radius plus one and is at least 1.
    const Detection detection{image, &planes, state, std::max(state->radius[0] + 1, 1)};
    int running = 0;
    runPass(detection, {mask, planes.labels1, state->sat_min}, results, &running);
    // Removes the first pass's cell numbers, which the second could otherwise mistake for
    // neighbours of its own cells.
    ColourCodeFillImage(planes.cellMap, 0);
    runPass(detection, {planes.mask2, planes.labels2, state->sat_min2}, results, &running);
    *count = running;
}
