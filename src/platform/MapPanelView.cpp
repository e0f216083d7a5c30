#include "platform/MapPanelView.h"

#include <QPainter>
#include <QPainterPath>

#include <cmath>

namespace {

// Points per degree at zoom 0 on a 256-point world.
constexpr double pointsPerDegree = 256.0 / 360.0;

} // namespace

MapPanelView::MapPanelView(double latitude, double longitude, float zoom, QWidget* parent)
    : QWidget(parent), latitude_(latitude), longitude_(longitude), zoom_(zoom) {}

void MapPanelView::setMyLocationEnabled(bool enabled) {
    myLocation_ = enabled;
    update();
}

void MapPanelView::setMarker(const Marker& marker) {
    marker_ = marker;
    hasMarker_ = true;
    update();
}

QPointF MapPanelView::pointOf(double latitude, double longitude) const {
    const double scale = pointsPerDegree * std::pow(2.0, zoom_);
    return QRectF(rect()).center() +
           QPointF((longitude - longitude_) * scale, (latitude_ - latitude) * scale);
}

void MapPanelView::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.fillRect(rect(), QColor(0xe8, 0xe4, 0xd8));
    painter.setPen(QColor(0xc8, 0xc4, 0xb8));
    for (int x = 0; x < width(); x += 32)
        painter.drawLine(x, 0, x, height());
    for (int y = 0; y < height(); y += 32)
        painter.drawLine(0, y, width(), y);
    painter.setPen(Qt::darkGray);
    painter.drawText(rect().adjusted(6, 6, -6, -6), Qt::AlignLeft | Qt::AlignBottom,
                     QStringLiteral("%1, %2").arg(latitude_, 0, 'f', 5).arg(longitude_, 0, 'f', 5));
    if (myLocation_) {
        painter.setBrush(QColor(0x1e, 0x88, 0xe5));
        painter.setPen(QPen(Qt::white, 2));
        painter.drawEllipse(QRectF(rect()).center(), 6, 6);
    }
    if (!hasMarker_)
        return;
    const QPointF tip = pointOf(marker_.latitude, marker_.longitude);
    QPainterPath pin;
    pin.moveTo(tip);
    pin.lineTo(tip + QPointF(-9, -22));
    pin.arcTo(QRectF(tip.x() - 10, tip.y() - 34, 20, 20), 210, -240);
    pin.closeSubpath();
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(0xd3, 0x2f, 0x2f));
    painter.drawPath(pin);
    painter.setPen(Qt::black);
    const QRectF label(tip.x() - 100, tip.y() - 70, 200, 34);
    painter.drawText(label, Qt::AlignHCenter | Qt::AlignBottom | Qt::TextWordWrap,
                     marker_.title +
                         (marker_.snippet.isEmpty() ? QString() : QLatin1Char('\n') + marker_.snippet));
}
