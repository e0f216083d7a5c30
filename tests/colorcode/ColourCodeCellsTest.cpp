/*
 * Draws small images by hand or by formula and checks the steps that turn a labelled region into
 * single-colour cells and corners. Pixels are painted with a class by hue, unclassed pixels are
 * repaired from their neighbours, areas of one class become numbered cells with neighbour lists,
 * and the region's corners are located. The steps share a label array, in which a pixel holds its
 * region's number, and a candidate box that limits where they work. Here the region is number 1
 * and its candidate is passed by address with a count of 1. Painting, repair and cell finding take
 * the box's maximum as exclusive.
 */
#include "colorcode/ColourCodeCells.h"
#include "ColourCodeTestImage.h"
#include "colorcode/ColourCodeCorners.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace {

// All other fields keep their initial values, so a test sets only the box and, where needed, the
// hue centres.
ColourCodeCandidate box(int minX, int minY, int maxX, int maxY) {
    ColourCodeCandidate c;
    ColourCodeInitCandidates(&c, 1);
    c.min_x = minX, c.min_y = minY, c.max_x = maxX, c.max_y = maxY;
    return c;
}

// Paints one row of hues 0 to 179 and returns the class of each.
std::vector<uint8_t> paintHues(int h0, int h1, int h2, uint8_t saturation) {
    // One column more than there are hues: column 180 is labelled and holds hue 0 again, but lies
    // on the box's exclusive right edge. If painting ran one pixel too far, its preset 1 would
    // change.
    const int width = 181;
    ColourCodeImagePtr hue(ColourCodeCreateImage(ColourCodeGetSize(width, 3), 8, 1));
    ColourCodeImagePtr sat(ColourCodeCreateImage(ColourCodeGetSize(width, 3), 8, 1));
    ColourCodeImagePtr classes(ColourCodeCreateImage(ColourCodeGetSize(width, 3), 8, 1));
    ColourCodeFillImage(sat.get(), saturation);
    ColourCodeFillImage(classes.get(), 1);
    for (int x = 0; x < width; ++x)
        ColourCodeRow(hue.get(), 1)[x] = uint8_t(x % 180);
    std::vector<uint16_t> labels(size_t(width) * 3, 0);
    // Only the middle row belongs to region 1. Row 0 keeps label 0, so its preset class of 1 must
    // survive.
    std::fill(labels.begin() + width, labels.begin() + 2 * width, 1);
    ColourCodeCandidate c = box(0, 1, 180, 2);
    c.hue_centre[0] = h0, c.hue_centre[1] = h1, c.hue_centre[2] = h2;
    ColourCodePaintClasses(classes.get(), labels.data(), hue.get(), sat.get(), &c, 1, 60, 12, 3);
    EXPECT_EQ(ColourCodeRow(classes.get(), 0)[5], 1);
    EXPECT_EQ(ColourCodeRow(classes.get(), 1)[180], 1);
    return std::vector<uint8_t>(ColourCodeRow(classes.get(), 1), ColourCodeRow(classes.get(), 1) + 180);
}

struct Band {
    int from, to; // inclusive
    uint8_t code;
};

// Hues outside the listed bands must carry no class, so an empty list demands that nothing was
// painted.
void expectBands(const std::vector<uint8_t>& classes, const std::vector<Band>& bands) {
    for (int h = 0; h < 180; ++h) {
        uint8_t expected = kColourCodeNoClass;
        for (const Band& b : bands)
            if (h >= b.from && h <= b.to)
                expected = b.code;
        EXPECT_EQ(classes[h], expected) << "hue " << h;
    }
}

TEST(ColourCodeCells, PaintingFollowsTheHueBands) {
    // A band runs from 12 below its centre up to, but not including, 12 above it. Centre 60 covers
    // 48 to 71, and centre 0 wraps round to cover 168 to 179 and 0 to 11. In the next line centre
    // 175 ends at 187, which wraps to 7, so 6 is its last hue.
    expectBands(paintHues(0, 60, 120, 100), {{0, 11, 50}, {168, 179, 50}, {48, 71, 75}, {108, 131, 100}});
    expectBands(paintHues(175, 60, 120, 100), {{0, 6, 50}, {163, 179, 50}, {48, 71, 75}, {108, 131, 100}});
    // Saturation 59 is just below the limit of 60 passed to the painting, so even the hue centres
    // stay unclassed.
    expectBands(paintHues(0, 60, 120, 59), {});
}

// Classes are stored as 50, 75 and 100 for colours 0, 1 and 2. The cell tests below expect the
// small colour numbers, the repair tests these codes.
const auto kClassCodes = [](char ch) -> uint8_t {
    switch (ch) {
    case 'a':
        return 50;
    case 'b':
        return 75;
    case 'c':
        return 100;
    default:
        return kColourCodeNoClass;
    }
};

// Inputs for cell finding: the class image, a cell map cleared to 0, and labels that put the whole
// image in region 1. The labels have no row padding, so the rows of text must have equal length.
struct Canvas {
    ColourCodeImagePtr canvas;
    ColourCodeImagePtr cellMap;
    std::vector<uint16_t> labels;
};

Canvas canvasFrom(const std::vector<std::string>& rows) {
    Canvas c{planeFrom(rows, kClassCodes), planeFrom(rows, [](char) -> uint8_t { return 0; }),
             std::vector<uint16_t>(rows.size() * rows[0].size(), 1)};
    return c;
}

// Runs a repair and returns row 1 of the canvas. The box leaves out the last row and column, so
// the last column must keep the 20 filled in here.
std::vector<uint8_t> repaired(const std::vector<std::string>& rows, int distance) {
    Canvas c = canvasFrom(rows);
    const ColourCodeImagePtr classes = planeFrom(rows, kClassCodes);
    ColourCodeFillImage(c.canvas.get(), 20);
    // A nonzero start value shows that the repair clears the cell map inside the box, which cell
    // finding then relies on.
    ColourCodeFillImage(c.cellMap.get(), 7);
    const ColourCodeCandidate box1 = box(0, 0, int(rows[0].size()) - 1, int(rows.size()) - 1);
    ColourCodeRepairClasses(c.canvas.get(), classes.get(), c.labels.data(), c.cellMap.get(), &box1, 1,
                            distance);
    EXPECT_EQ(ColourCodeRow(c.cellMap.get(), 0)[0], 0);
    return std::vector<uint8_t>(ColourCodeRow(c.canvas.get(), 1),
                                ColourCodeRow(c.canvas.get(), 1) + rows[0].size());
}

TEST(ColourCodeCells, RepairFillsUnclassedPixelsFromTheirNeighbours) {
    const std::vector<std::string> rows{"aa.bb.", "aa.bb.", "aa.bb.", "......"};
    // Distance 0 copies the classes and changes nothing else.
    EXPECT_EQ(repaired(rows, 0), (std::vector<uint8_t>{50, 50, 200, 75, 75, 20}));
    // Distance 1: the gap takes the class found to its right.
    EXPECT_EQ(repaired(rows, 1), (std::vector<uint8_t>{50, 50, 75, 75, 75, 20}));
}

TEST(ColourCodeCells, CellsAreSingleColourAreasWithTheirTouchingCells) {
    Canvas c = canvasFrom({"........", //
                           ".aab..c.", //
                           ".aab..c.", //
                           "....b...", //
                           "........"});
    const ColourCodeCandidate area = box(1, 1, 7, 4);
    // The count includes the unused slot 0, so four areas give 5, and the cell numbers run from 1
    // in scan order.
    int count = 0;
    ColourCodeCell* cells =
        ColourCodeFindCells(c.canvas.get(), c.labels.data(), c.cellMap.get(), &area, 1, &count);
    ASSERT_EQ(count, 5);
    struct Expected {
        int colour, pixels, centreX, centreY;
        std::vector<int> neighbours;
    };
    // Centres are rounded down: the first area covers x and y from 1 to 2, a mean of 1.5, and
    // reports 1. The last 'b' at (4, 3) meets the 'b' at (3, 2) only at a corner, so it is neither
    // joined to that cell nor listed as its neighbour.
    const Expected expected[] = {{0, 4, 1, 1, {2}}, {1, 2, 3, 1, {1}}, {2, 2, 6, 1, {}}, {1, 1, 4, 3, {}}};
    for (int i = 1; i < count; ++i) {
        const Expected& e = expected[i - 1];
        EXPECT_EQ(cells[i].colour, e.colour) << i;
        EXPECT_EQ(cells[i].pixel_count, e.pixels) << i;
        EXPECT_EQ(cells[i].centre_x, e.centreX) << i;
        EXPECT_EQ(cells[i].centre_y, e.centreY) << i;
        EXPECT_EQ(std::vector<int>(cells[i].neighbours, cells[i].neighbours + cells[i].neighbour_count),
                  e.neighbours)
            << i;
    }
    // The map holds the number of the cell that owns the pixel, not its colour.
    EXPECT_EQ(ColourCodeRow(c.cellMap.get(), 2)[2], 1);
    ColourCodeFree(cells);
}

TEST(ColourCodeCells, CellsSeeNoStaleLabelsAndKeepTheirNeighbourListBounded) {
    // A checkerboard of 2 x 2 squares: the middle cell touches four others.
    std::vector<std::string> rows(40, std::string(40, '.'));
    for (int y = 1; y < 39; ++y)
        for (int x = 1; x < 39; ++x)
            rows[y][x] = ((x - 1) / 2 + (y - 1) / 2) % 2 ? 'b' : 'a';
    Canvas c = canvasFrom(rows);
    // 251 is one more than the highest cell number this image can reach here. Row 0, row 39 and
    // columns 0, 38 and 39 keep it, so a neighbour search that took map values unchecked would
    // list 251 and fail the test against count below.
    ColourCodeFillImage(c.cellMap.get(), 251);
    ColourCodeCandidate area = box(1, 1, 39, 39);
    for (int y = 1; y < 39; ++y)
        std::fill(ColourCodeRow(c.cellMap.get(), y) + 1, ColourCodeRow(c.cellMap.get(), y) + 38, 0);
    int count = 0;
    ColourCodeCell* cells =
        ColourCodeFindCells(c.canvas.get(), c.labels.data(), c.cellMap.get(), &area, 1, &count);
    // The area holds 19 x 19 = 361 squares, but numbering ends at cell 250, which with slot 0
    // makes 251.
    ASSERT_EQ(count, 251);
    for (int i = 1; i < count; ++i) {
        ASSERT_LE(cells[i].neighbour_count, 4);
        for (int n = 0; n < cells[i].neighbour_count; ++n)
            ASSERT_LT(cells[i].neighbours[n], count);
    }
    ColourCodeFree(cells);
}

TEST(ColourCodeCells, ACellTouchingMoreThan200CellsKeepsTheFirst200) {
    std::vector<std::string> rows{std::string(230, '.'), std::string(230, '.'), std::string(230, '.'),
                                  std::string(230, '.')};
    // Row 1 holds 221 cells of one pixel, numbered 1 to 221 by the scan. The bar below touches
    // them all and becomes cell 222.
    for (int x = 1; x <= 221; ++x) {
        rows[1][x] = x % 2 ? 'b' : 'c';
        rows[2][x] = 'a';
    }
    Canvas c = canvasFrom(rows);
    const ColourCodeCandidate area = box(1, 1, 222, 3);
    int count = 0;
    ColourCodeCell* cells =
        ColourCodeFindCells(c.canvas.get(), c.labels.data(), c.cellMap.get(), &area, 1, &count);
    ASSERT_EQ(count, 223);
    const ColourCodeCell& bar = cells[222];
    EXPECT_EQ(bar.pixel_count, 221);
    // Neighbours past the 200th are dropped while the bar's pixels are still counted in full. The
    // list keeps the order in which the cells were met, so it ends with cell 200.
    ASSERT_EQ(bar.neighbour_count, 200);
    EXPECT_EQ(bar.neighbours[0], 1);
    EXPECT_EQ(bar.neighbours[199], 200);
    ColourCodeFree(cells);
}

// Labels the pixels whose centres lie inside a bar turned about the middle of the image. u is the
// distance along the bar and v the distance across it. With width 40 and length 20 at angle 0, x
// runs from 10 to 29.
std::vector<uint16_t> rotatedBar(int width, double angleDegrees, double length, double thickness) {
    std::vector<uint16_t> labels(size_t(width) * width, 0);
    const double a = angleDegrees * M_PI / 180.0, centre = width / 2.0;
    for (int y = 0; y < width; ++y) {
        for (int x = 0; x < width; ++x) {
            const double dx = x + 0.5 - centre, dy = y + 0.5 - centre;
            const double u = dx * std::cos(a) + dy * std::sin(a), v = dy * std::cos(a) - dx * std::sin(a);
            if (std::abs(u) < length / 2 && std::abs(v) < thickness / 2)
                labels[size_t(y) * width + x] = 1;
        }
    }
    return labels;
}

// The maximum is the last labelled column or row itself. With no labelled pixel the box stays
// inverted, with its minimum at 65535 and its maximum at 0.
ColourCodeCandidate boundingBox(const std::vector<uint16_t>& labels, int width) {
    ColourCodeCandidate c = box(65535, 65535, 0, 0);
    for (int y = 0; y < width; ++y) {
        for (int x = 0; x < width; ++x) {
            if (labels[size_t(y) * width + x]) {
                c.min_x = std::min(c.min_x, x), c.max_x = std::max(c.max_x, x);
                c.min_y = std::min(c.min_y, y), c.max_y = std::max(c.max_y, y);
            }
        }
    }
    return c;
}

double distance(int x0, int y0, int x1, int y1) {
    return std::hypot(x1 - x0, y1 - y0);
}

TEST(ColourCodeCells, CornersFollowTheCodesOrientation) {
    const std::vector<uint16_t> square = rotatedBar(40, 0, 20, 20);
    ColourCodeCandidate c = ColourCodeFindCorners(square.data(), boundingBox(square, 40), 1, 40);
    // The corners run top left, bottom left, bottom right, top right. The square's last pixel is
    // 29, but the far corners are expected at 28, one inside the box maximum.
    EXPECT_EQ(std::vector<int>({c.p0_x, c.p0_y, c.p1_x, c.p1_y, c.p2_x, c.p2_y, c.p3_x, c.p3_y}),
              std::vector<int>({10, 10, 10, 28, 28, 28, 28, 10}));

    for (double angle : {30.0, 70.0, 120.0}) {
        const std::vector<uint16_t> bar = rotatedBar(80, angle, 50, 10);
        c = ColourCodeFindCorners(bar.data(), boundingBox(bar, 80), 1, 80);
        // Which corner comes first depends on the angle, so either side at p0 may be the long one.
        // The checks below compare the longer with 50 and the shorter with 10.
        const double sides[2] = {distance(c.p0_x, c.p0_y, c.p3_x, c.p3_y),
                                 distance(c.p0_x, c.p0_y, c.p1_x, c.p1_y)};
        EXPECT_NEAR(std::max(sides[0], sides[1]), 50, 5) << angle;
        EXPECT_NEAR(std::min(sides[0], sides[1]), 10, 4) << angle;
        // Nearly equal diagonals show that the four points form a rectangle and not a skewed shape
        // with the right side lengths.
        EXPECT_NEAR(distance(c.p0_x, c.p0_y, c.p2_x, c.p2_y), distance(c.p1_x, c.p1_y, c.p3_x, c.p3_y), 3)
            << angle;
    }
}

} // namespace
