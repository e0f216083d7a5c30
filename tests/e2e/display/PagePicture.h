#pragma once

#include <QColor>
#include <QImage>
#include <QRect>
#include <QRectF>

// Where things stand in a screenshot of the terminal's window, from the page grid of the default
// layout (header bitmap 1: cells of 18.75 px, rows of 30 px, below the 20 px status offset) and from
// the colours the fixture pages give their controls. In the default half-row mode a grid row
// starts half a row below the one before it.
namespace PagePicture {

constexpr qreal cellWidth = 18.75;
constexpr qreal rowHeight = 30;
constexpr qreal pageTop = 20;

// The window area of a control at grid point (x, y), `columns` cells wide and `rows` rows high, on a
// page without a header bar and not scrolled.
QRect gridArea(int x, int y, int columns, int rows);
// The bounding box of the pixels of this colour (within a small tolerance); empty when none.
QRect areaOf(const QImage& image, const QColor& colour);
int pixelsOf(const QImage& image, const QColor& colour);
// The share of pixels of the area whose colour differs between the two pictures.
double changedShare(const QImage& before, const QImage& after, const QRect& area);

} // namespace PagePicture
