#pragma once

#include <QColor>
#include <QPointF>
#include <QRect>

class QPainter;
class QWidget;

// A soft shadow or glow a control casts around its frame. A widget paints only inside its own
// rectangle, so the parent paints the shadows of its children under them, from one blurred picture
// per size: no graphics effect, which would walk the whole window on every repaint of the control.
struct DropShadow {
    QPointF offset;
    qreal blurRadius = 0;
    QColor color;
    // The corners of the shape that casts the shadow.
    qreal cornerRadius = 0;

    // The shadow of the buttons and comboboxes of gradient style "0".
    static DropShadow gradientStyle(qreal cornerRadius);

    // Gives the widget this shadow in place of any it casts.
    void castOn(QWidget& widget) const;
    static void removeFrom(QWidget& widget);
    static bool isCastOn(const QWidget& widget);
    static const DropShadow* of(const QWidget& widget);

    // Where the shadow of a control with this frame falls, in its parent's coordinates.
    QRect reach(const QRect& frame) const;
    void paint(QPainter& painter, const QRect& frame) const;

    bool operator==(const DropShadow&) const = default;
};
