#pragma once

#include <QColor>
#include <QPointF>

class QWidget;

// A soft shadow a control casts under its frame. Qt draws a graphics effect from inside the
// widget's own paint, so a control sets or clears its shadow only where its state changes, never
// while painting: replacing the effect there frees the picture being drawn.
struct DropShadow {
    QPointF offset;
    qreal blurRadius = 0;
    QColor color;

    // The shadow of the buttons and comboboxes of gradient style "0".
    static DropShadow gradientStyle();

    // Gives the widget this shadow; a widget that already casts a shadow keeps its effect.
    void castOn(QWidget& widget) const;
    static void removeFrom(QWidget& widget);
    static bool isCastOn(const QWidget& widget);
};
