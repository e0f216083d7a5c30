#pragma once

#include <QFont>
#include <QPointF>
#include <QRectF>

class QWidget;

// The horizontal and vertical alignment codes of a control's `position`: 1 left or top, 2 right or
// bottom, 3 centre, 0 the control's own default.
struct AlignmentCode {
    int horizontal = 0;
    int vertical = 0;
};

// The rules every page control shares to stand on the page grid of Globe: origin, size scale,
// font, page extents and alignment codes.
class GridGeometry {
public:
    GridGeometry() = delete;

    // 1 + (size - 1) x 0.5: size 1 gives 1, 2 gives 1.5, 0 gives 0.5.
    static float sizeScale(int size);
    // A button's font adjust code: 1 to 9 grow the scale by tenths, 129 to 137 shrink it.
    static float fontAdjusted(float scale, int fontSizeCode);
    static QPointF origin(int column, int adjustX, int row, int adjustY);
    // The system font at the size in points, with the Noto CJK faces behind it for CJK text.
    static QFont font(float points);
    // Raises Globe's page extents (and the header's or footer's while a bar is built) to the frame.
    static void raiseExtents(const QRectF& frame, bool raiseWidth = true);
    static AlignmentCode alignmentCode(int position);
    static Qt::Alignment horizontal(int code, Qt::Alignment fallback);
    static Qt::Alignment vertical(int code, Qt::Alignment fallback);
    // A control whose width was measured from its text keeps that width, while it fits, when the
    // page narrows; one sized on the cells narrows with them.
    static void markWidthFromText(QWidget* control);
    static bool widthFromText(const QWidget* control);
};
