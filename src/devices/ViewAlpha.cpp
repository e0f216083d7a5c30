/*
 * Stores a widget's opacity in its graphics effect, creating one on first use and reusing it
 * afterwards. A widget without an opacity effect reads as 1.0, fully opaque.
 */
#include "devices/ViewAlpha.h"

#include <QGraphicsOpacityEffect>
#include <QWidget>

namespace ViewAlpha {

void set(QWidget* view, double alpha) {
    auto* effect = qobject_cast<QGraphicsOpacityEffect*>(view->graphicsEffect());
    if (!effect) {
        effect = new QGraphicsOpacityEffect(view);
        view->setGraphicsEffect(effect);
    }
    effect->setOpacity(alpha);
}

double of(const QWidget* view) {
    const auto* effect = qobject_cast<const QGraphicsOpacityEffect*>(view->graphicsEffect());
    return effect ? effect->opacity() : 1.0;
}

} // namespace ViewAlpha
