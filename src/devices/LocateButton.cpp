/*
 * Paints a flat rounded button by hand, without the base class's painting, so the platform style
 * does not draw its frame; a press shows only as a change of face colour.
 */
#include "devices/LocateButton.h"

#include "devices/LocateConstants.h"

#include <QPainter>

LocateButton::LocateButton(const QString& title, QWidget* parent) : QPushButton(title, parent) {}

void LocateButton::paintEvent(QPaintEvent* /*event*/) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // The face gives up 2 pixels at the right and bottom so that the shadow fits inside the
    // widget: 100 x 40 leaves a face of 98 x 38.
    const QRectF face = QRectF(rect()).adjusted(0, 0, -shadowOffset, -shadowOffset);
    QColor shadow(Qt::black);
    shadow.setAlphaF(float(shadowOpacity));
    painter.setPen(Qt::NoPen);
    painter.setBrush(shadow);
    painter.drawRoundedRect(face.translated(shadowOffset, shadowOffset), cornerRadius, cornerRadius);
    painter.setBrush(isDown() ? paletteColor(PaletteColorName::tagDeep)
                              : paletteColor(PaletteColorName::actionButton));
    painter.drawRoundedRect(face, cornerRadius, cornerRadius);
    painter.setPen(paletteColor(PaletteColorName::textDefault));
    painter.setFont(font());
    painter.drawText(face, Qt::AlignCenter, text());
}
