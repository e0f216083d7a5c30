/*
 * Converts between coordinates and world pixels on the Mercator square and lists the tiles that
 * cover a view. World pixels start at the top left corner, with y growing southwards, and double
 * in range with each zoom level. tilesAround() takes its origin from viewOrigin(), so tile
 * positions agree with anything else placed relative to that origin.
 */
#include "platform/TileGeometry.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace TileGeometry {

namespace {

// The latitude at which the projection's world is square.
constexpr double latitudeReach = 85.0511287798066;

// Integer division rounds towards zero and would put pixel -1 in column 0; this gives -1 for a
// divisor of 256.
int floorDiv(int value, int divisor) {
    return int(std::floor(double(value) / divisor));
}

} // namespace

double worldSize(int zoom) {
    return tileSize * std::ldexp(1.0, zoom);
}

QPointF worldPoint(const Coordinate& coordinate, int zoom) {
    const double size = worldSize(zoom);
    // Held at the edge because the tangent grows without bound towards the poles. Longitude is not
    // held: 190 degrees gives an x beyond the world's width.
    const double latitude =
        std::clamp(coordinate.latitude, -latitudeReach, latitudeReach) * std::numbers::pi / 180;
    const double x = (coordinate.longitude + 180) / 360 * size;
    const double y = (1 - std::asinh(std::tan(latitude)) / std::numbers::pi) / 2 * size;
    return {x, y};
}

Coordinate coordinateOf(const QPointF& world, int zoom) {
    const double size = worldSize(zoom);
    const double latitude = std::atan(std::sinh(std::numbers::pi * (1 - 2 * world.y() / size)));
    return {latitude * 180 / std::numbers::pi, world.x() / size * 360 - 180};
}

QPoint viewOrigin(const QPointF& centre, const QSize& view) {
    return {int(std::floor(centre.x() - view.width() / 2.0)),
            int(std::floor(centre.y() - view.height() / 2.0))};
}

QList<PlacedTile> tilesAround(const QPointF& centre, const QSize& view, int zoom) {
    // Zoom has to lie between 0 and 30 for the shift to fit an int.
    const int tiles = 1 << zoom;
    const QPoint origin = viewOrigin(centre, view);
    // A view 400 wide centred on x 128 at zoom 0 has its origin at -72. Its pixels -72 to 327
    // touch columns -1 to 1, and the extra ring makes that -2 to 2.
    const int firstColumn = floorDiv(origin.x(), tileSize) - 1;
    const int lastColumn = floorDiv(origin.x() + view.width() - 1, tileSize) + 1;
    const int firstRow = std::max(floorDiv(origin.y(), tileSize) - 1, 0);
    const int lastRow = std::min(floorDiv(origin.y() + view.height() - 1, tileSize) + 1, tiles - 1);
    QList<PlacedTile> placed;
    for (int row = firstRow; row <= lastRow; ++row) {
        for (int column = firstColumn; column <= lastColumn; ++column) {
            // The remainder of a negative column is negative, so tiles is added first: of 4
            // columns, -1 becomes 3 and 5 becomes 1. The position below uses the unwrapped column,
            // so one tile can appear at several places in a narrow world.
            const int wrapped = ((column % tiles) + tiles) % tiles;
            placed.append(
                {{zoom, wrapped, row}, QPoint(column * tileSize - origin.x(), row * tileSize - origin.y())});
        }
    }
    return placed;
}

} // namespace TileGeometry
