/*
 * Turns a control's grid numbers into what Qt needs to place and paint it: points, scales, fonts
 * and alignment flags. The helpers keep no state of their own; what lasts goes into Globe's page
 * extents or into a property on the control. An alignment code is split first, and each half is
 * then mapped with the control's default as fallback.
 */
#include "controls/GridGeometry.h"

#include "core/Globe.h"
#include "core/Tools.h"

#include <QFontInfo>
#include <QGuiApplication>
#include <QVariant>
#include <QWidget>

#include <algorithm>
#include <cmath>

namespace {

constexpr char widthFromTextKey[] = "tarvoWidthFromText";

} // namespace

float GridGeometry::sizeScale(int size) {
    return static_cast<float>(1.0 + (size - 1) * 0.5);
}

// Code 3 gives scale x 1.3 and code 131 gives scale x 0.7, since 131 - 128 = 3; a code outside
// both ranges, 0 included, leaves the scale as it is.
float GridGeometry::fontAdjusted(float scale, int fontSizeCode) {
    if (fontSizeCode >= 1 && fontSizeCode <= 9)
        return static_cast<float>(scale * (1.0 + fontSizeCode / 10.0));
    if (fontSizeCode >= 129 && fontSizeCode <= 137)
        return static_cast<float>(scale * (1.0 - (fontSizeCode - 128) / 10.0));
    return scale;
}

QPointF GridGeometry::origin(int column, int adjustX, int row, int adjustY) {
    return QPointF(Tools::getPointx(column, adjustX), Tools::getPointy(row, adjustY));
}

QFont GridGeometry::font(float points) {
    QFont font = QGuiApplication::font();
    // The family the default font really resolves to, so that Latin text keeps the system face.
    font.setFamilies({QFontInfo(font).family(), QStringLiteral("Noto Sans CJK JP"),
                      QStringLiteral("Noto Sans CJK SC"), QStringLiteral("Noto Sans CJK TC"),
                      QStringLiteral("Noto Sans CJK KR")});
    // Qt refuses a pixel size of 0 or less, so a tiny size still gives 1.
    font.setPixelSize(std::max(1, static_cast<int>(std::lround(points))));
    return font;
}

void GridGeometry::raiseExtents(const QRectF& frame, bool raiseWidth) {
    Globe* globe = Globe::getInstall();
    const auto raise = [](Globe::Float& extent, qreal edge) {
        if (edge > extent)
            extent = static_cast<float>(edge);
    };
    // Extents only grow here, so frames may come in any order.
    raise(globe->highestUI, frame.bottom());
    if (globe->isHeaderSubView)
        raise(globe->headerHighestUI, frame.bottom());
    if (globe->isFooterSubView)
        raise(globe->footerHighestUI, frame.bottom());
    if (raiseWidth)
        raise(globe->widthestUI, frame.right());
}

// Bits 0 and 1 hold the horizontal code, bits 2 and 3 the vertical: 6 gives 2 (right) and 1 (top).
AlignmentCode GridGeometry::alignmentCode(int position) {
    return {position & 3, (position >> 2) & 3};
}

Qt::Alignment GridGeometry::horizontal(int code, Qt::Alignment fallback) {
    switch (code) {
    case 1:
        return Qt::AlignLeft;
    case 2:
        return Qt::AlignRight;
    case 3:
        return Qt::AlignHCenter;
    default:
        return fallback;
    }
}

Qt::Alignment GridGeometry::vertical(int code, Qt::Alignment fallback) {
    switch (code) {
    case 1:
        return Qt::AlignTop;
    case 2:
        return Qt::AlignBottom;
    case 3:
        return Qt::AlignVCenter;
    default:
        return fallback;
    }
}

void GridGeometry::markWidthFromText(QWidget* control) {
    control->setProperty(widthFromTextKey, true);
}

// An unmarked control has no such property, and the invalid value reads as false.
bool GridGeometry::widthFromText(const QWidget* control) {
    return control->property(widthFromTextKey).toBool();
}
