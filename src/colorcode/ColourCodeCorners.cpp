/*
 * Fits a rotated rectangle around a labelled region and stores its four corners in the candidate.
 * Mean pixel positions near the four sides of the box first give a rough axis. The region's pixels
 * are then projected onto that axis and its normal, and the extremes are turned back into image
 * coordinates.
 */
#include "colorcode/ColourCodeCorners.h"

#include <algorithm>
#include <cmath>

namespace {

struct Probe {
    int x;
    int y;
};

int64_t squared(Probe a, Probe b) {
    const int64_t dx = a.x - b.x;
    const int64_t dy = a.y - b.y;
    return dx * dx + dy * dy;
}

Probe midpoint(Probe a, Probe b) {
    return {(a.x + b.x) / 2, (a.y + b.y) / 2};
}

// Mean position of the labelled pixels on one row (or column) of the box; `fallback` when none.
int meanOnRow(const uint16_t* labels, int width, int y, int from, int to, int label, int fallback) {
    int64_t sum = 0;
    int count = 0;
    for (int x = from; x < to; ++x) {
        if (labels[y * width + x] == label) {
            sum += x;
            ++count;
        }
    }
    return count ? static_cast<int>(sum / count) : fallback;
}

int meanOnColumn(const uint16_t* labels, int width, int x, int from, int to, int label, int fallback) {
    int64_t sum = 0;
    int count = 0;
    for (int y = from; y < to; ++y) {
        if (labels[y * width + x] == label) {
            sum += y;
            ++count;
        }
    }
    return count ? static_cast<int>(sum / count) : fallback;
}

// Probes lie one fifth of the box in from each side, where the mean position shows which way the
// region leans. An empty row or column falls back to the box centre.
Probe direction(const uint16_t* labels, int width, const ColourCodeCandidate& c, int label) {
    const int x0 = c.min_x, y0 = c.min_y, x1 = c.max_x, y1 = c.max_y;
    const int dx = (x1 - x0) / 5, dy = (y1 - y0) / 5;
    const int cx = (x0 + x1) / 2, cy = (y0 + y1) / 2;
    const Probe t{meanOnRow(labels, width, y0 + dy, x0, x1, label, cx), y0 + dy};
    const Probe b{meanOnRow(labels, width, y1 - dy, x0, x1, label, cx), y1 - dy};
    const Probe l{x0 + dx, meanOnColumn(labels, width, x0 + dx, y0, y1, label, cy)};
    const Probe r{x1 - dx, meanOnColumn(labels, width, x1 - dx, y0, y1, label, cy)};
    // A box more than twice as tall as wide takes its axis from the top and bottom probes alone; a
    // wide one uses left and right. A box of 100 by 30 passes the second test, as 60 < 100.
    if (2 * (x1 - x0) < y1 - y0)
        return {t.x - b.x, t.y - b.y};
    if (2 * (y1 - y0) < x1 - x0)
        return {l.x - r.x, l.y - r.y};
    // Squared distances are enough, as they are only compared with one another.
    const int64_t lt = squared(l, t), lb = squared(l, b), rt = squared(r, t), rb = squared(r, b);
    // Left near top and right near bottom means the region stretches from upper left to lower
    // right, so the axis joins the midpoints of those two pairs.
    if (lt < lb && rb < rt) {
        const Probe from = midpoint(b, r), to = midpoint(t, l);
        return {to.x - from.x, to.y - from.y};
    }
    if (lt > lb && rb > rt) {
        const Probe from = midpoint(t, r), to = midpoint(b, l);
        return {to.x - from.x, to.y - from.y};
    }
    // No clear lean: use a level axis.
    return {1, 0};
}

} // namespace

ColourCodeCandidate ColourCodeFindCorners(const uint16_t* labels, ColourCodeCandidate c, int label,
                                          int width) {
    const Probe v = direction(labels, width, c, label);
    const double theta = std::atan2(double(v.y), double(v.x));
    const double cosT = std::cos(theta), sinT = std::sin(theta);
    const int cx = (c.min_x + c.max_x) / 2, cy = (c.min_y + c.max_y) / 2;
    // Extents are measured from the box centre and start at zero, so the rectangle always contains
    // that centre.
    double uMin = 0, uMax = 0, vMin = 0, vMax = 0;
    for (int y = c.min_y; y < c.max_y; ++y) {
        // Samples a quarter of the pixels. The start shifts with y % 4, so four successive rows
        // together cover every column.
        for (int x = c.min_x + y % 4; x < c.max_x; x += 4) {
            if (labels[y * width + x] != label)
                continue;
            const double u = (x - cx) * cosT + (y - cy) * sinT;
            const double w = (y - cy) * cosT - (x - cx) * sinT;
            uMin = std::min(uMin, u), uMax = std::max(uMax, u);
            vMin = std::min(vMin, w), vMax = std::max(vMax, w);
        }
    }
    // Rotates back by theta; the offset is cut to an integer before the centre is added.
    auto cornerX = [&](double u, double w) { return static_cast<int>(u * cosT - w * sinT) + cx; };
    auto cornerY = [&](double u, double w) { return static_cast<int>(w * cosT + u * sinT) + cy; };
    // The corners go round the outline, so consecutive ones share a side.
    c.p0_x = cornerX(uMin, vMin), c.p0_y = cornerY(uMin, vMin);
    c.p1_x = cornerX(uMin, vMax), c.p1_y = cornerY(uMin, vMax);
    c.p2_x = cornerX(uMax, vMax), c.p2_y = cornerY(uMax, vMax);
    c.p3_x = cornerX(uMax, vMin), c.p3_y = cornerY(uMax, vMin);
    return c;
}
