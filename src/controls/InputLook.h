#pragma once

#include <QColor>
#include <QPixmap>

class QPainter;
class QRect;
class QWidget;

// How an input is painted: background colour (transparent is clear) with an optional picture over
// it, text colour, border and the orange glow of the focused input. The inputs paint their own
// background and border from it, so one set of rules serves every input.
struct InputLook {
    static inline const QColor orange{255, 128, 0};
    static inline const QColor grey{128, 128, 128};
    static inline const QColor darkGrey{85, 85, 85};

    QColor background = Qt::transparent;
    QPixmap backgroundImage;
    QColor text = Qt::black;
    QColor border = grey;
    int borderWidth = 1;
    qreal cornerRadius = 2;
    bool glow = false;

    // The look of the focused input, and the normal look again (the corner stays square).
    void focus();
    void unfocus();

    void paintBackground(QPainter& painter, const QRect& bounds) const;
    void paintBorder(QPainter& painter, const QRect& bounds) const;
    // The text colour on the widget's palette and the glow around it.
    void applyTo(QWidget& widget) const;
    // Dark grey with white text on the widget 0.1 s from now, unless it is enabled again by then;
    // the look belongs to the widget, so the change is dropped when the widget goes first.
    static void paintDisabledLater(QWidget& widget, InputLook& look);
};
