/*
 * Turns tests' questions about a screenshot into numbers by scanning it pixel by pixel. Searches
 * for a colour share one tolerant comparison, while comparing two pictures is exact.
 */
#include "PagePicture.h"

#include <cmath>
#include <cstdlib>

namespace {

// Each channel may differ by up to 6, inclusive, so 100 matches 94 to 106; alpha is ignored.
bool near(QRgb pixel, const QColor& colour) {
    constexpr int tolerance = 6;
    return std::abs(qRed(pixel) - colour.red()) <= tolerance &&
           std::abs(qGreen(pixel) - colour.green()) <= tolerance &&
           std::abs(qBlue(pixel) - colour.blue()) <= tolerance;
}

} // namespace

namespace PagePicture {

QRect gridArea(int x, int y, int columns, int rows) {
    // Rows advance by half a row height: y = 4 gives 20 + 30 * 3 / 2 = 65.
    const qreal top = pageTop + std::trunc(rowHeight * (y - 1) / 2);
    return QRectF((x - 1) * cellWidth, top, columns * cellWidth, rows * rowHeight).toRect();
}

QRect areaOf(const QImage& image, const QColor& colour) {
    QRect area;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (near(image.pixel(x, y), colour))
                area |= QRect(x, y, 1, 1);
    return area;
}

int pixelsOf(const QImage& image, const QColor& colour) {
    int count = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            count += near(image.pixel(x, y), colour) ? 1 : 0;
    return count;
}

double changedShare(const QImage& before, const QImage& after, const QRect& area) {
    // Clipping keeps the reads inside both pictures; with nothing left the share is 0, which
    // avoids dividing by zero.
    const QRect inside = area & before.rect() & after.rect();
    if (inside.isEmpty())
        return 0;
    int changed = 0;
    for (int y = inside.top(); y <= inside.bottom(); ++y)
        for (int x = inside.left(); x <= inside.right(); ++x)
            changed += before.pixel(x, y) != after.pixel(x, y) ? 1 : 0;
    return double(changed) / (inside.width() * inside.height());
}

} // namespace PagePicture
