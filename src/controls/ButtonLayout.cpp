/*
 * Works out a button's frame and font in one pass where each step feeds the next: the scale gives
 * the font, the font may give the width, and the width is cut before the frame is stored. The page
 * extents are raised last, by the finished frame. Title alignment and colour do not depend on that
 * pass.
 */
#include "controls/ButtonLayout.h"

#include "controls/GridGeometry.h"
#include "core/Globe.h"
#include "core/Tools.h"
#include "pagelink/ButtonEntity.h"
#include "platform/MainScreen.h"

#include <QFontMetricsF>

ButtonLayout ButtonLayout::place(const ButtonEntity& e, Kind kind) {
    const Globe* globe = Globe::getInstall();
    ButtonLayout layout;
    const QPointF origin = GridGeometry::origin(e.point_x, e.adjustX, e.point_y, e.adjustY);
    layout.scale = GridGeometry::sizeScale(e.size);
    if (kind == Kind::Page)
        layout.scale = GridGeometry::fontAdjusted(layout.scale, e.fontSize);
    layout.fontPoints = globe->fontSize * layout.scale;
    layout.font = GridGeometry::font(layout.fontPoints);

    // Below 2 columns the title's own width counts, measured in the scaled font. Otherwise 10
    // columns at a bitmap of 8 give 80.
    layout.widthFromText = e.width < 2;
    qreal width = layout.widthFromText ? QFontMetricsF(layout.font).horizontalAdvance(e.value)
                                       : e.width * globe->bitmap;
    const qreal screenWidth = MainScreen::bounds().width();
    // A page button at x 300 that is 100 wide keeps 60 on a screen 360 wide.
    if (kind == Kind::Page && origin.x() + width > screenWidth)
        width = screenWidth - origin.x();
    layout.wraps = kind == Kind::Page && e.height >= 1;
    // Rows are not scaled: 2 rows at a clospan_height of 40 are 80 high whatever the font. Without
    // rows, a scale of 1.5 gives 60.
    const qreal height =
        layout.wraps ? e.height * globe->clospan_height : globe->clospan_height * layout.scale;
    layout.frame = QRectF(origin, QSizeF(width, height));
    GridGeometry::raiseExtents(layout.frame);
    return layout;
}

Qt::Alignment ButtonLayout::titleAlignment(const ButtonEntity& entity) {
    if (entity.position != 0)
        return positionAlignment(entity.position);
    return (entity.mode == 5 ? Qt::AlignRight : Qt::AlignHCenter) | Qt::AlignVCenter;
}

Qt::Alignment ButtonLayout::positionAlignment(int position) {
    const AlignmentCode code = GridGeometry::alignmentCode(position);
    return GridGeometry::horizontal(code.horizontal, Qt::AlignHCenter) |
           GridGeometry::vertical(code.vertical, Qt::AlignVCenter);
}

std::optional<QColor> ButtonLayout::titleColor(const QString& fgColor) {
    if (fgColor.isEmpty())
        return QColor(Qt::black);
    return Tools::colorWithHexString(fgColor.startsWith(QLatin1Char('#')) ? fgColor
                                                                          : QLatin1Char('#') + fgColor);
}
