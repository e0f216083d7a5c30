/*
 * Keeps the latest report of a tag search and draws it as a blip on a ringed radar, with two lines
 * of text below. drawRssi() and clear() only change last_ and ask for a repaint, so of several
 * reports between two repaints the newest is drawn. paintEvent() works out centre and radius once
 * for both helpers, which keeps rings and blip on one scale.
 */
#include "platform/TecRadarView.h"

#include <QPainter>

#include <algorithm>
#include <cmath>

namespace {

// The signal range the rings span, in dBm.
constexpr float weakestRssi = -85;
constexpr float strongestRssi = -30;
constexpr int rings = 4;
constexpr qreal textHeight = 22;

} // namespace

TecRadarView::TecRadarView(QWidget* parent) : QWidget(parent) {
    // Qt does not clear the background for this widget, so paintEvent() has to fill the whole
    // rectangle itself.
    setAttribute(Qt::WA_OpaquePaintEvent);
}

void TecRadarView::clear() {
    last_.reset();
    update();
}

void TecRadarView::setDrawMode(int mode) {
    drawMode_ = mode;
    update();
}

void TecRadarView::drawRssi(float rssi, float power, float directionDisplacement) {
    last_ = Report{rssi, power, directionDisplacement};
    update();
}

QString TecRadarView::rssiText() const {
    return last_ ? QStringLiteral("RSSI %1").arg(double(last_->rssi), 0, 'f', 1) : QString();
}

QString TecRadarView::powerText() const {
    return last_ ? QStringLiteral("Power %1").arg(double(last_->power), 0, 'f', 1) : QString();
}

void TecRadarView::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.fillRect(rect(), Qt::black);
    // Two text rows are kept free at the bottom: a 200 x 244 view leaves 200 x 200 and a radius of
    // 96.
    const QRectF area = QRectF(rect()).adjusted(0, 0, 0, -2 * textHeight);
    const qreal radius = std::max<qreal>(std::min(area.width(), area.height()) / 2 - 4, 1);
    const QPointF centre = area.center();
    paintRings(painter, centre, radius);
    paintBlip(painter, centre, radius);
    painter.setPen(Qt::white);
    const QRectF texts(0, area.bottom(), width(), textHeight);
    painter.drawText(texts, Qt::AlignCenter, rssiText());
    painter.drawText(texts.translated(0, textHeight), Qt::AlignCenter, powerText());
}

void TecRadarView::paintRings(QPainter& painter, const QPointF& centre, qreal radius) const {
    painter.setPen(QPen(QColor(0, 160, 0), 1));
    for (int ring = 1; ring <= rings; ++ring)
        painter.drawEllipse(centre, radius * ring / rings, radius * ring / rings);
    painter.drawLine(QPointF(centre.x() - radius, centre.y()), QPointF(centre.x() + radius, centre.y()));
    painter.drawLine(QPointF(centre.x(), centre.y() - radius), QPointF(centre.x(), centre.y() + radius));
}

// The stronger the signal, the nearer the centre; the displacement turns the blip left or right.
void TecRadarView::paintBlip(QPainter& painter, const QPointF& centre, qreal radius) const {
    if (!last_)
        return;
    // -85 gives 0, -57.5 gives 0.5 and -30 gives 1; signals outside the range are held at its
    // ends, so the blip's centre stays within the outer ring.
    const float strength =
        std::clamp((last_->rssi - weakestRssi) / (strongestRssi - weakestRssi), 0.0F, 1.0F);
    const qreal distance = radius * (1 - strength);
    // -1 to 1 becomes -90 to 90 degrees from straight up: at strength 0.5, radius 96 and
    // displacement 0.5 the blip is 48 pixels out, about 34 right of and 34 above the centre.
    const qreal angle = std::clamp(double(last_->direction), -1.0, 1.0) * M_PI / 2;
    const QPointF blip(centre.x() + distance * std::sin(angle), centre.y() - distance * std::cos(angle));
    painter.setPen(Qt::NoPen);
    // The hue runs from red at strength 0 through yellow at 0.5 to green at 1.
    painter.setBrush(QColor::fromHsvF(strength / 3, 1, 1));
    painter.drawEllipse(blip, 10, 10);
}
