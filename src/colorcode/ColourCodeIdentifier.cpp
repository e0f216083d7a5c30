/*
 * Reads an identifier from the cells of one candidate. Cells above a size threshold are linked to
 * their big neighbours, and when the links form a chain with one start and one finish, its colours
 * are walked in order and decoded. If this fails at any stage, another threshold is tried, until
 * too few cells remain big. The number lies in the colour changes between consecutive cells,
 * followed by a fixed end pattern.
 */
#include "colorcode/ColourCodeIdentifier.h"

#include <algorithm>

namespace {

constexpr int kNone = -1;

// The big cells that touch each big cell (at most two) and the two ends of the chain.
struct ChainLinks {
    int first[kColourCodeMaxCellLabels + 1];
    int second[kColourCodeMaxCellLabels + 1];
    int start = kNone;
    int finish = kNone;
};

bool isBig(const ColourCodeCell* cells, int index, int threshold) {
    return cells[index].pixel_count > threshold;
}

bool findLinks(const ColourCodeCell* cells, int count, int threshold, ChainLinks* links) {
    for (int i = 0; i < count; ++i) {
        // Links are reset for small cells too, since the arrays start out uninitialised.
        links->first[i] = links->second[i] = kNone;
        if (!isBig(cells, i, threshold))
            continue;
        int found = 0;
        for (int n = 0; n < cells[i].neighbour_count; ++n) {
            const int other = cells[i].neighbours[n];
            if (other < 0 || other >= count || !isBig(cells, other, threshold))
                continue;
            // A third big neighbour means the chain branches, so no single reading order exists at
            // this threshold.
            if (found == 2)
                return false;
            (found++ == 0 ? links->first[i] : links->second[i]) = other;
        }
        if (found != 1)
            continue;
        // A big cell with exactly one big neighbour is an end. Colour 0 marks the start and the
        // other colours the finish; a second end of the same kind makes the attempt fail.
        int& end = cells[i].colour == 0 ? links->start : links->finish;
        if (end != kNone)
            return false;
        end = i;
    }
    return links->start != kNone && links->finish != kNone;
}

struct Chain {
    uint8_t colours[kColourCodeMaxCells];
    int length = 0;
    int minX = 65535, minY = 65535, maxX = 0, maxY = 0;
};

void walk(ColourCodeCell* cells, const ChainLinks& links, ColourCodeCandidate* c, Chain* chain) {
    int previous = kNone;
    int current = links.start;
    // The length limit keeps the writes inside the chain and candidate arrays, even if the links
    // never lead to an end.
    while (current != kNone && chain->length < kColourCodeMaxCells) {
        ColourCodeCell& cell = cells[current];
        cell.chain_mark = 1;
        chain->colours[chain->length] = static_cast<uint8_t>(cell.colour);
        c->cell_x[chain->length] = cell.centre_x;
        c->cell_y[chain->length] = cell.centre_y;
        ++chain->length;
        chain->minX = std::min(chain->minX, cell.min_x), chain->minY = std::min(chain->minY, cell.min_y);
        chain->maxX = std::max(chain->maxX, cell.max_x), chain->maxY = std::max(chain->maxY, cell.max_y);
        // Goes on through the link that does not lead back. At the start there is no previous
        // cell, so the first link is taken; at the finish the unused second link is kNone and ends
        // the walk.
        const int next = links.first[current] == previous ? links.second[current] : links.first[current];
        previous = current;
        current = next;
    }
}

// Size threshold of an attempt: half the mean cell, then `second`, then ever larger steps.
int thresholdOf(int attempt, int previous, int mean, int second, int halfLargest) {
    if (attempt == 0)
        return mean / 2;
    if (attempt == 1)
        return second != 0 ? second : previous;
    int p = previous;
    if (p > halfLargest)
        p += 10000;
    if (p <= 9)
        return p + 2;
    if (p <= 99)
        return p + 20;
    if (p < 1000)
        return p + 200;
    return p + 2000;
}

bool readChain(ColourCodeCell* cells, int count, int threshold, int least, int greatest, int divisor,
               ColourCodeCandidate* c) {
    ChainLinks links;
    if (!findLinks(cells, count, threshold, &links))
        return false;
    Chain chain;
    walk(cells, links, c, &chain);
    if (chain.length < least || chain.length > greatest)
        return false;
    c->id = ColourCodeDecodeDifferences(chain.colours, chain.length, 3, divisor);
    for (int j = 0; j < chain.length; ++j)
        c->cell_colour[j] = chain.colours[j];
    if (c->id < 0)
        return false;
    // Corners of the upright box around the chain, from top left down and around to top right.
    c->p0_x = chain.minX, c->p0_y = chain.minY;
    c->p1_x = chain.minX, c->p1_y = chain.maxY;
    c->p2_x = chain.maxX, c->p2_y = chain.maxY;
    c->p3_x = chain.maxX, c->p3_y = chain.minY;
    c->cell_count = chain.length;
    return true;
}

} // namespace

ColourCodeCandidate ColourCodeDecodeId(ColourCodeCell* cells, int count, ColourCodeCandidate c,
                                       [[maybe_unused]] int layout, int divisor, int least, int greatest,
                                       int second, [[maybe_unused]] int colours) {
    // Keeps cell indices inside the link arrays.
    count = std::clamp(count, 0, kColourCodeMaxCellLabels + 1);
    int64_t total = 0;
    int largest = 0;
    for (int i = 0; i < count; ++i) {
        total += cells[i].pixel_count;
        largest = std::max(largest, cells[i].pixel_count);
    }
    const int mean = count ? static_cast<int>(total / count) : 0;
    const int halfLargest = largest / 2;
    c.id = -1;
    int threshold = 0;
    for (int attempt = 0;; ++attempt) {
        threshold = thresholdOf(attempt, threshold, mean, second, halfLargest);
        // Uses the same strict comparison as isBig, so this count matches the cells that findLinks
        // will link. The first four attempts run whatever the count, which lets a low `second`
        // bring cells back.
        const auto big = std::count_if(cells, cells + count, [threshold](const ColourCodeCell& cell) {
            return cell.pixel_count > threshold;
        });
        // Once no cell is big the thresholds have outgrown every cell.
        if ((big < least || big == 0) && attempt > 3)
            return c;
        if (readChain(cells, count, threshold, least, greatest, divisor, &c))
            return c;
        c.id = -1;
    }
}

// Each change up to the third cell from the end gives one bit, lowest first: one colour forward,
// modulo 3, is 0 and two forward is 1. Colours 0, 2, 1, 2, 1 give bits 1 and 1, so the number is
// 3; the last two cells are the end pattern. With divisor 3 the result is 1.
int64_t ColourCodeDecodeDifferences(const uint8_t* colours, int length, [[maybe_unused]] int colourCount,
                                    int divisor) {
    // The bits must fit the 64-bit number, and the end pattern needs three cells.
    if (length < 3 || length > 63 || divisor < 1)
        return -1;
    uint64_t n = 0;
    for (int i = 1; i <= length - 3; ++i) {
        const int d = colours[i] - colours[i - 1];
        int g = d >= 1 ? d - 1 : d + 2;
        if (g == 2)
            g = 0;
        n += uint64_t(int64_t(g)) << (i - 1);
    }
    const uint8_t last = colours[length - 1], beforeLast = colours[length - 2];
    if (last == 0 || beforeLast == 0)
        return -1;
    // The end pattern is 1, 2, or 2, 1 when the cell before it has colour 1, so that touching
    // cells always differ in colour.
    const bool swapped = colours[length - 3] == 1;
    if (swapped ? !(beforeLast == 2 && last == 1) : !(beforeLast == 1 && last == 2))
        return -1;
    const auto number = static_cast<int64_t>(n);
    // The divisor doubles as a check: a number that is not a multiple of it is refused as a
    // misreading.
    return number >= 0 && number % divisor == 0 ? number / divisor : -1;
}
