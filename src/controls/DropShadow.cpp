#include "controls/DropShadow.h"

#include <QGraphicsDropShadowEffect>
#include <QWidget>

DropShadow DropShadow::gradientStyle() {
    return {QPointF(1, 1), 3, QColor(0, 0, 0, 204)};
}

void DropShadow::castOn(QWidget& widget) const {
    if (isCastOn(widget))
        return;
    auto* effect = new QGraphicsDropShadowEffect(&widget);
    effect->setOffset(offset);
    effect->setBlurRadius(blurRadius);
    effect->setColor(color);
    widget.setGraphicsEffect(effect);
}

void DropShadow::removeFrom(QWidget& widget) {
    if (isCastOn(widget))
        widget.setGraphicsEffect(nullptr);
}

bool DropShadow::isCastOn(const QWidget& widget) {
    return qobject_cast<QGraphicsDropShadowEffect*>(widget.graphicsEffect()) != nullptr;
}
