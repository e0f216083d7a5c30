/*
 * Holds the colours, border and glow of an input and paints them. focus and unfocus change only
 * the stored values; they show once applyTo has set the palette and shadow and asked for a
 * repaint, in which the input calls the two paint methods.
 */
#include "controls/InputLook.h"

#include "controls/DropShadow.h"

#include <QPainter>
#include <QPainterPath>
#include <QTimer>
#include <QWidget>

namespace {

constexpr qreal GlowRadius = 8;
constexpr int DisabledPaintDelayMs = 100;

} // namespace

void InputLook::focus() {
    glow = true;
    border = orange;
    borderWidth = 1;
    cornerRadius = 0;
}

void InputLook::unfocus() {
    glow = false;
    border = grey;
    borderWidth = 1;
    cornerRadius = 0;
}

void InputLook::paintBackground(QPainter& painter, const QRect& bounds) const {
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    QPainterPath shape;
    shape.addRoundedRect(QRectF(bounds), cornerRadius, cornerRadius);
    // The clip keeps both the colour and the picture inside the rounded corners; restore lifts it
    // again for whatever is painted next.
    painter.setClipPath(shape);
    painter.fillRect(bounds, background);
    if (!backgroundImage.isNull())
        painter.drawPixmap(bounds, backgroundImage);
    painter.restore();
}

void InputLook::paintBorder(QPainter& painter, const QRect& bounds) const {
    if (borderWidth <= 0)
        return;
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(border, borderWidth));
    painter.setBrush(Qt::NoBrush);
    // A pen is centred on its path, so half its width would fall outside the bounds: a border of 1
    // is moved in by 0.5.
    const qreal inset = borderWidth / 2.0;
    painter.drawRoundedRect(QRectF(bounds).adjusted(inset, inset, -inset, -inset), cornerRadius,
                            cornerRadius);
    painter.restore();
}

void InputLook::applyTo(QWidget& widget) const {
    QPalette palette = widget.palette();
    palette.setColor(QPalette::Text, text);
    // An opaque base could cover the background that the input paints itself.
    palette.setColor(QPalette::Base, Qt::transparent);
    widget.setPalette(palette);
    if (glow)
        DropShadow{QPointF(0, 0), GlowRadius, orange, cornerRadius}.castOn(widget);
    else
        DropShadow::removeFrom(widget);
    widget.update();
}

void InputLook::paintDisabledLater(QWidget& widget, InputLook& look) {
    // The widget as the timer's context drops the call when it is destroyed, which matters because
    // the lambda holds references.
    QTimer::singleShot(DisabledPaintDelayMs, &widget, [&widget, &look] {
        // Enabled again meanwhile: its own colours stand.
        if (widget.isEnabled())
            return;
        look.background = darkGrey;
        look.text = Qt::white;
        look.applyTo(widget);
    });
}
