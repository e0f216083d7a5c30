#pragma once

#include <QHashFunctions>
#include <QList>
#include <QPoint>
#include <QPointF>
#include <QSize>

// One picture of the web-map tile scheme: 256 x 256 pixels addressed by zoom, column and row on the
// spherical Mercator projection, whose world at zoom z is 2^z tiles square.
struct TileId {
    int zoom = 0;
    int x = 0;
    int y = 0;

    friend bool operator==(const TileId&, const TileId&) = default;
    friend size_t qHash(const TileId& tile, size_t seed = 0) {
        return qHashMulti(seed, tile.zoom, tile.x, tile.y);
    }
};

// Where places and tiles stand in the scheme's world of pixels; pure arithmetic.
namespace TileGeometry {

constexpr int tileSize = 256;
constexpr int minZoom = 0;
// The deepest level tile servers commonly draw.
constexpr int maxZoom = 19;

struct Coordinate {
    double latitude = 0;
    double longitude = 0;
};

// A tile and where its top left corner falls in a view.
struct PlacedTile {
    TileId tile;
    QPoint topLeft;
};

// The world's width and height in pixels at the zoom.
double worldSize(int zoom);
// The pixel of the position in the world at the zoom; latitudes beyond the projection's reach
// (about 85.05 degrees) are taken at its edge.
QPointF worldPoint(const Coordinate& coordinate, int zoom);
Coordinate coordinateOf(const QPointF& world, int zoom);
// The world pixel at the view's top left corner, on whole pixels, for a view centred on the point.
QPoint viewOrigin(const QPointF& centre, const QSize& view);
// The tiles a view centred on the world point shows, and a ring of one around them; columns wrap
// round the world, rows stop at its top and bottom.
QList<PlacedTile> tilesAround(const QPointF& centre, const QSize& view, int zoom);

} // namespace TileGeometry
