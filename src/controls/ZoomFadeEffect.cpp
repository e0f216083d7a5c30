/*
 * Paints the source widget's pixmap scaled and faded; each setter stores its value and asks for a
 * repaint.
 */
#include "controls/ZoomFadeEffect.h"

#include <QPainter>

void ZoomFadeEffect::setZoom(qreal zoom) {
    zoom_ = zoom;
    update();
}

void ZoomFadeEffect::setOpacity(qreal opacity) {
    opacity_ = opacity;
    update();
}

void ZoomFadeEffect::draw(QPainter* painter) {
    QPoint offset;
    const QPixmap picture = sourcePixmap(Qt::LogicalCoordinates, &offset, QGraphicsEffect::NoPad);
    const QRectF bounds(offset, picture.deviceIndependentSize());
    painter->save();
    painter->setOpacity(opacity_);
    painter->setRenderHint(QPainter::SmoothPixmapTransform);
    // The centre is moved to the origin, scaled there and moved back, so a centre at (50, 20)
    // stays put at any zoom.
    painter->translate(bounds.center());
    painter->scale(zoom_, zoom_);
    painter->translate(-bounds.center());
    painter->drawPixmap(offset, picture);
    painter->restore();
}
