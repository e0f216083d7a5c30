/*
 * Decides whether a labelled region really holds the expected colours, and measures their hues, by
 * k-means clustering of its pixels. Samples are taken as points on the unit circle and first
 * assigned to the seed hues; then rounds of averaging and reassigning follow until the centres
 * settle or the rounds run out. A cluster that is too small at either stage rejects the region.
 */
#include "colorcode/ColourCodeHues.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr double kTurn = 6.283185315;
constexpr double kHalfTurn = 3.1415926575;
constexpr int kMaxSamples = 1000;
constexpr int kMaxColours = 3;
constexpr int kRefinements = 10;

struct Point {
    double c;
    double s;
};

struct Clusters {
    int colours;
    Point centre[kMaxColours];
    Point sum[kMaxColours];
    int count[kMaxColours];

    void clear() {
        for (int j = 0; j < colours; ++j) {
            sum[j] = {0.0, 0.0};
            count[j] = 0;
        }
    }
    // Index of the nearest centre and its squared distance; a tie keeps the lower index.
    int nearest(Point p, double* distance) const {
        // Larger than a squared distance inside the unit circle can be (at most 4), so the first
        // centre always replaces it.
        double best = 65535.0;
        int index = 0;
        for (int j = 0; j < colours; ++j) {
            const double d =
                (p.c - centre[j].c) * (p.c - centre[j].c) + (p.s - centre[j].s) * (p.s - centre[j].s);
            if (d < best) {
                best = d;
                index = j;
            }
        }
        *distance = best;
        return index;
    }
    void add(int j, Point p) {
        sum[j].c += p.c;
        sum[j].s += p.s;
        ++count[j];
    }
    bool anyBelow(int minimum) const {
        for (int j = 0; j < colours; ++j)
            if (count[j] < minimum)
                return true;
        return false;
    }
    // Moves every centre to its cluster's mean; true when some centre moved in both parts.
    bool moveToMeans() {
        bool moved = false;
        for (int j = 0; j < colours; ++j) {
            // Divides by the count, so callers first make sure with anyBelow that no cluster is
            // empty.
            const Point mean{sum[j].c / count[j], sum[j].s / count[j]};
            moved = moved || (mean.c != centre[j].c && mean.s != centre[j].s);
            centre[j] = mean;
        }
        return moved;
    }
};

Point onCircle(double angle) {
    return {std::cos(angle), std::sin(angle)};
}

int collectSamples(const uint16_t* labels, const ColourCodeImage* hue, const ColourCodeImage* saturation,
                   const ColourCodeCandidate& c, int label, int threshold, Clusters* clusters,
                   Point* samples) {
    // Thins large regions so that the samples spread over them: with 5000 pixels, five labelled
    // pixels are passed over before each sample. Below 1000 pixels the skip is 0 and each
    // saturated pixel is taken, up to the limit.
    const int skip = c.pixel_count / 1000;
    const int width = hue->width;
    int counter = 0;
    int taken = 0;
    for (int y = c.min_y; y < c.max_y && taken < kMaxSamples; ++y) {
        const uint8_t* h = ColourCodeRow(hue, y);
        const uint8_t* s = ColourCodeRow(saturation, y);
        for (int x = c.min_x; x < c.max_x && taken < kMaxSamples; ++x) {
            if (labels[y * width + x] != label)
                continue;
            // Dull pixels count towards the skip too, so the next saturated pixel is taken once
            // enough have gone by.
            if (counter < skip || s[x] <= threshold) {
                ++counter;
                continue;
            }
            counter = 0;
            // Hue is stored in half degrees, so 60 becomes 120 degrees. As points on a circle,
            // hues 179 and 0 are close neighbours, which plain averaging of the numbers would
            // miss.
            const Point p = onCircle(h[x] / 180.0 * kTurn);
            double distance = 0.0;
            clusters->add(clusters->nearest(p, &distance), p);
            samples[taken++] = p;
        }
    }
    return taken;
}

void reassign(Clusters* clusters, const Point* samples, int taken) {
    clusters->clear();
    for (int i = 0; i < taken; ++i) {
        double distance = 0.0;
        const int j = clusters->nearest(samples[i], &distance);
        // The limit is 0.25 squared, roughly 14 degrees of hue for a centre near the circle. A
        // sample farther out is left out of this round's means but is tried again in the next.
        if (distance < 0.0625)
            clusters->add(j, samples[i]);
    }
}

// Direction of a centre in the half degrees of the hue image: -60.5 degrees is cut to -60, becomes
// 300 and returns 150.
int halfDegrees(Point centre) {
    int degrees = static_cast<int>(std::atan2(centre.s, centre.c) / kHalfTurn * 180);
    if (degrees < 0)
        degrees += 360;
    return degrees / 2;
}

} // namespace

ColourCodeCandidate ColourCodeClusterHues(const uint16_t* labels, const ColourCodeImage* hue,
                                          const ColourCodeImage* saturation, ColourCodeCandidate c, int label,
                                          int threshold, int colours, const int* seeds) {
    // Each colour needs a hundredth of the region's pixel count in samples, and at least 5: a
    // region of 3000 pixels needs 30.
    const int minimum = std::max(c.pixel_count / 100, 5);
    Clusters clusters{};
    clusters.colours = std::clamp(colours, 1, kMaxColours);
    for (int j = 0; j < clusters.colours; ++j)
        clusters.centre[j] = onCircle(seeds[j] / 360.0 * kTurn);

    Point samples[kMaxSamples];
    const int taken = collectSamples(labels, hue, saturation, c, label, threshold, &clusters, samples);
    if (clusters.anyBelow(minimum)) {
        c.pixel_count = 0;
        return c;
    }
    clusters.moveToMeans();
    // Sums and counts start again from zero in each round, and sizes are checked again because the
    // distance limit can shrink a cluster.
    for (int round = 0; round < kRefinements; ++round) {
        reassign(&clusters, samples, taken);
        if (clusters.anyBelow(minimum)) {
            c.pixel_count = 0;
            return c;
        }
        if (!clusters.moveToMeans())
            break;
    }
    for (int j = 0; j < clusters.colours; ++j)
        c.hue_centre[j] = halfDegrees(clusters.centre[j]);
    return c;
}
