/*
 * Turns one labelled candidate region into a list of single-colour cells. Hue and saturation are
 * first painted as class codes into `classes`. The repair step then copies them to the canvas with
 * small gaps filled, and clears the candidate's pixels in the cell map. Flood fills over the
 * canvas number the cells in that map, and a last sweep measures them. The order matters, because
 * the search takes a zero in the cell map to mean a pixel not yet claimed.
 */
#include "colorcode/ColourCodeCells.h"

#include <algorithm>

namespace {

// Limits of the three hue bands on a circle of 180 steps. The first band may straddle the wrap, so
// its upper limit u0 sits at the low end of the scale and its lower limit l0 at the high end.
struct Bands {
    int u0, l1, u1, l2, u2, l0;
};

// Widens each centre by m to both sides. With m = 10, a first centre of 5 gives u0 = 15 and l0 =
// 175, and a first centre of 175 gives u0 = 5 and l0 = 165, so both forms leave the band split
// around zero.
Bands bandsOf(const int* centres, int m) {
    const int h0 = centres[0];
    if (h0 < 90)
        return {h0 + m, centres[1] - m, centres[1] + m, centres[2] - m, centres[2] + m, h0 - m + 180};
    return {h0 + m - 180, centres[1] - m, centres[1] + m, centres[2] - m, centres[2] + m, h0 - m};
}

// Tests the limits in rising order, so the centres must be ascending; where two bands overlap, the
// earlier test wins.
uint8_t classOf(int h, const Bands& b) {
    // Needed when the first band does not reach the wrap. With centre 20 and margin 10, l0 is 190,
    // so hues below 10 are refused here instead of passing the h < u0 test.
    if (h < b.l0 - 180 || h > b.u0 + 180)
        return kColourCodeNoClass;
    if (h < b.u0)
        return 50;
    if (h < b.l1)
        return kColourCodeNoClass;
    if (h < b.u1)
        return 75;
    if (h < b.l2)
        return kColourCodeNoClass;
    if (h < b.u2)
        return 100;
    return h >= b.l0 ? 50 : kColourCodeNoClass;
}

bool isColour(uint8_t code) {
    return code >= 50 && code < kColourCodeNoClass;
}

// Visits every pixel of the candidate's half-open box that carries its label.
template <typename Visit>
void forEachPixel(const uint16_t* labels, int width, const ColourCodeCandidate* c, int label, Visit visit) {
    for (int y = c->min_y; y < c->max_y; ++y)
        for (int x = c->min_x; x < c->max_x; ++x)
            if (labels[y * width + x] == label)
                visit(x, y);
}

// Grows one cell from its seed pixel in rounds, until a step reports an empty frontier. The colour
// is read once from the seed, so the cell cannot drift into a neighbouring colour.
void fillCell(const ColourCodeImage* canvas, const uint16_t* labels, ColourCodeImage* cellMap,
              ColourCodeFrontier* frontier, int x, int y, int label, uint8_t cell) {
    const uint8_t code = ColourCodeRow(canvas, y)[x];
    ColourCodeStartFill(frontier, x, y);
    while (ColourCodeCellFloodStep(canvas, labels, cellMap, frontier, code, label, cell) > 0) {
    }
}

void addNeighbour(ColourCodeCell& cell, int self, int other, int count) {
    // Labels left in the cell map by an earlier search are not cells of this one.
    if (other == 0 || other == self || other >= count)
        return;
    // Further neighbours are dropped once the fixed array is full, which keeps the write below
    // inside it.
    if (cell.neighbour_count >= kColourCodeMaxNeighbours)
        return;
    int* end = cell.neighbours + cell.neighbour_count;
    if (std::find(cell.neighbours, end, other) == end)
        cell.neighbours[cell.neighbour_count++] = other;
}

// Gathers size, box, centre and neighbours in one sweep over the candidate. It reads one pixel
// beyond the box on each side, so the box must not touch the image edge.
void measureCells(const ColourCodeImage* canvas, const uint16_t* labels, const ColourCodeImage* cellMap,
                  const ColourCodeCandidate* c, int label, ColourCodeCell* cells, int count) {
    auto cellAt = [cellMap](int x, int y) { return int(ColourCodeRow(cellMap, y)[x]); };
    forEachPixel(labels, canvas->width, c, label, [&](int x, int y) {
        const int f = cellAt(x, y);
        if (f == 0 || f >= count)
            return;
        ColourCodeCell& cell = cells[f];
        // The first pixel settles the colour, since a cell holds a single code: 50, 75 and 100
        // become 0, 1 and 2.
        if (cell.pixel_count == 0)
            cell.colour = static_cast<int8_t>((ColourCodeRow(canvas, y)[x] - 50) / 25);
        ++cell.pixel_count;
        cell.min_x = std::min(cell.min_x, x);
        cell.min_y = std::min(cell.min_y, y);
        cell.max_x = std::max(cell.max_x, x);
        cell.max_y = std::max(cell.max_y, y);
        // Holds the coordinate sum for now; the loop after the sweep turns it into a mean.
        cell.centre_x += x;
        cell.centre_y += y;
        addNeighbour(cell, f, cellAt(x + 1, y), count);
        addNeighbour(cell, f, cellAt(x - 1, y), count);
        addNeighbour(cell, f, cellAt(x, y + 1), count);
        addNeighbour(cell, f, cellAt(x, y - 1), count);
    });
    // Record 0 stands for no cell and is skipped. The pixel count check avoids dividing by zero.
    for (int f = 1; f < count; ++f) {
        ColourCodeCell& cell = cells[f];
        if (cell.pixel_count > 0) {
            cell.centre_x /= cell.pixel_count;
            cell.centre_y /= cell.pixel_count;
        }
    }
}

} // namespace

// Pixels with saturation below the threshold get no class whatever their hue, as do hues between
// the bands. Pixels outside the label keep their old value.
void ColourCodePaintClasses(ColourCodeImage* classes, const uint16_t* labels, const ColourCodeImage* hue,
                            const ColourCodeImage* saturation, const ColourCodeCandidate* c, int label,
                            int threshold, int margin, [[maybe_unused]] int colours) {
    const Bands bands = bandsOf(c->hue_centre, margin);
    forEachPixel(labels, hue->width, c, label, [&](int x, int y) {
        uint8_t& out = ColourCodeRow(classes, y)[x];
        out = ColourCodeRow(saturation, y)[x] < threshold ? kColourCodeNoClass
                                                          : classOf(ColourCodeRow(hue, y)[x], bands);
    });
}

// Works in two sweeps, probing `distance` pixels away in four directions. A distance of 0 makes
// the probes hit the pixel itself, so the canvas becomes a plain copy of the classes.
void ColourCodeRepairClasses(ColourCodeImage* canvas, const ColourCodeImage* classes, const uint16_t* labels,
                             ColourCodeImage* cellMap, const ColourCodeCandidate* c, int label,
                             int distance) {
    const int width = canvas->width;
    const int r = distance;
    auto classAt = [classes](int x, int y) { return ColourCodeRow(classes, y)[x]; };
    auto canvasAt = [canvas](int x, int y) -> uint8_t& { return ColourCodeRow(canvas, y)[x]; };
    // A probe must land on the same label, so colour is not borrowed from another candidate, and
    // strictly inside the box's first row and column.
    auto inside = [&](int x, int y) {
        return x > c->min_x && x < c->max_x && y > c->min_y && y < c->max_y && labels[y * width + x] == label;
    };
    forEachPixel(labels, width, c, label, [&](int x, int y) {
        // Drops cell numbers from an earlier attempt; otherwise the next search would take these
        // pixels as already assigned.
        ColourCodeRow(cellMap, y)[x] = 0;
        canvasAt(x, y) = classAt(x, y);
        if (classAt(x, y) < kColourCodeNoClass)
            return;
        // The first classed probe wins, in the order right, down, left, up. Probes read `classes`,
        // not the canvas, so a filled pixel does not spread further in this sweep.
        const int probes[4][2] = {{x + r, y}, {x, y + r}, {x - r, y}, {x, y - r}};
        for (const auto& p : probes) {
            if (inside(p[0], p[1]) && classAt(p[0], p[1]) < kColourCodeNoClass) {
                canvasAt(x, y) = classAt(p[0], p[1]);
                return;
            }
        }
    });
    // This sweep reads the canvas it is writing, so pixels filled earlier, by either sweep, can
    // pass their colour on.
    forEachPixel(labels, width, c, label, [&](int x, int y) {
        uint8_t& pixel = canvasAt(x, y);
        // Keeps the four reads below inside the candidate's box.
        if (pixel >= kColourCodeNoClass || x + r >= c->max_x || x - r < c->min_x || y + r >= c->max_y ||
            y - r < c->min_y)
            return;
        const uint8_t right = canvasAt(x + r, y), left = canvasAt(x - r, y);
        const uint8_t down = canvasAt(x, y + r), up = canvasAt(x, y - r);
        // The first direction without a colour decides, and the pixel takes the colour from the
        // opposite side if there is one. With colour on all four sides it stays unclassed.
        if (!isColour(right)) {
            if (isColour(left))
                pixel = left;
        } else if (!isColour(down)) {
            if (isColour(up))
                pixel = up;
        } else if (!isColour(left)) {
            if (isColour(right))
                pixel = right;
        } else if (!isColour(up)) {
            if (isColour(down))
                pixel = down;
        }
    });
}

// Handles one round of the fill: claims the matching points of the current list, queues their
// neighbours for the next round and swaps the lists.
int ColourCodeCellFloodStep(const ColourCodeImage* canvas, const uint16_t* labels, ColourCodeImage* cellMap,
                            ColourCodeFrontier* frontier, uint8_t code, int label, uint8_t cell) {
    const int width = canvas->width;
    const ColourCodePoint* list = frontier->list[frontier->reading];
    for (int i = 0; i < frontier->count[frontier->reading]; ++i) {
        const auto [x, y] = list[i];
        uint8_t& mapped = ColourCodeRow(cellMap, y)[x];
        // Neighbours are queued unchecked, so colour, label and earlier claims are tested here.
        // The last test also absorbs points queued twice.
        if (ColourCodeRow(canvas, y)[x] != code || labels[y * width + x] != label || mapped != 0)
            continue;
        mapped = cell;
        if (!ColourCodePushNeighbours(frontier, x, y, width, canvas->height))
            break;
    }
    return ColourCodeSwapFrontier(frontier);
}

// Scans row by row and starts a fill at each classed pixel that has no cell yet. The caller frees
// the returned array with ColourCodeFree.
ColourCodeCell* ColourCodeFindCells(const ColourCodeImage* canvas, const uint16_t* labels,
                                    ColourCodeImage* cellMap, const ColourCodeCandidate* c, int label,
                                    int* count) {
    ColourCodeFrontier frontier;
    const int width = canvas->width;
    int next = 1;
    // Stops after label 250, so the labels fit the 8-bit cell map; later cells stay unnumbered.
    for (int y = c->min_y; y < c->max_y && next <= kColourCodeMaxCellLabels; ++y) {
        for (int x = c->min_x; x < c->max_x && next <= kColourCodeMaxCellLabels; ++x) {
            if (labels[y * width + x] == label && ColourCodeRow(canvas, y)[x] < kColourCodeNoClass &&
                ColourCodeRow(cellMap, y)[x] == 0)
                fillCell(canvas, labels, cellMap, &frontier, x, y, label, static_cast<uint8_t>(next++));
        }
    }
    // `next` is one past the last label, so three cells give four records, and even a candidate
    // without cells gets record 0.
    auto* cells =
        static_cast<ColourCodeCell*>(ColourCodeAlloc(int64_t(next) * int64_t(sizeof(ColourCodeCell))));
    *count = cells ? next : 0;
    if (!cells)
        return nullptr;
    ColourCodeInitCells(cells, next);
    measureCells(canvas, labels, cellMap, c, label, cells, next);
    return cells;
}

void ColourCodeInitCells(ColourCodeCell* cells, int count) {
    for (int i = 0; i < count; ++i) {
        ColourCodeCell& cell = cells[i];
        // Inverted limits let the first measured pixel set both ends of the box.
        cell.min_x = cell.min_y = 65535;
        cell.max_x = cell.max_y = 0;
        cell.colour = -1;
        cell.pixel_count = 0;
        cell.centre_x = cell.centre_y = 0;
        // A zero count marks the neighbour array as empty, so its entries need no clearing.
        cell.neighbour_count = 0;
        cell.chain_mark = 0;
    }
}
