/*
 * Paints the switch from isChecked() alone; the flipping and toggled() come from QAbstractButton
 * once the button is checkable.
 */
#include "controls/SettingSwitch.h"

#include <QPainter>

SettingSwitch::SettingSwitch(QWidget* parent) : QAbstractButton(parent) {
    setCheckable(true);
    setCursor(Qt::PointingHandCursor);
    setFocusPolicy(Qt::NoFocus);
    resize(sizeHint());
}

void SettingSwitch::paintEvent(QPaintEvent* /*event*/) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // The inset leaves room for the outline: at 51 by 31 the track is 49 by 29 and the knob 27
    // across, its left edge at 2 when off and 22 when on.
    const QRectF track = QRectF(rect()).adjusted(1, 1, -1, -1);
    const qreal radius = track.height() / 2;
    painter.setPen(QColor(0xe5, 0xe5, 0xea));
    painter.setBrush(isChecked() ? QColor(0x4c, 0xd9, 0x64) : QColor(Qt::white));
    painter.drawRoundedRect(track, radius, radius);
    const qreal knob = track.height() - 2;
    const qreal x = isChecked() ? track.right() - knob - 1 : track.left() + 1;
    painter.setPen(QColor(0xc8, 0xc7, 0xcc));
    painter.setBrush(Qt::white);
    painter.drawEllipse(QRectF(x, track.top() + 1, knob, knob));
}
