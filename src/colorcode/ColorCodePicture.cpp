/*
 * Draws either a notice or the last frame with its code outlines. showDecoded and showNotice store
 * what to draw and ask for a repaint; paintEvent then chooses, and a stored picture wins over a
 * notice.
 */
#include "colorcode/ColorCodePicture.h"

#include <QPainter>
#include <QPolygonF>

ColorCodePicture::ColorCodePicture(QWidget* parent) : QWidget(parent) {
    // Qt no longer clears the background first, so each paint has to cover the whole widget; the
    // black fills do that.
    setAttribute(Qt::WA_OpaquePaintEvent);
}

void ColorCodePicture::showDecoded(QImage picture, std::vector<codes> results) {
    picture_ = std::move(picture);
    results_ = std::move(results);
    update();
}

void ColorCodePicture::paint(QPainter& painter, const QRect& area, const QImage& picture,
                             const std::vector<codes>& results) {
    painter.fillRect(area, Qt::black);
    if (picture.isNull())
        return;
    painter.drawImage(area, picture);
    // A frame 1280 wide in an area 640 wide gives sx 0.5, so a corner at x 300 lands 150 from the
    // area's left edge.
    const qreal sx = qreal(area.width()) / picture.width();
    const qreal sy = qreal(area.height()) / picture.height();
    const auto at = [&](int x, int y) { return QPointF(area.x() + x * sx, area.y() + y * sy); };
    painter.setPen(QPen(Qt::red, 1));
    painter.setBrush(Qt::NoBrush);
    for (const codes& r : results) {
        const QPolygonF outline{at(r.p0_x, r.p0_y), at(r.p1_x, r.p1_y), at(r.p2_x, r.p2_y),
                                at(r.p3_x, r.p3_y)};
        painter.drawPolygon(outline);
    }
}

void ColorCodePicture::showNotice(const QString& text) {
    notice_ = text;
    update();
}

void ColorCodePicture::paintEvent(QPaintEvent* /*event*/) {
    QPainter painter(this);
    if (!notice_.isEmpty() && picture_.isNull()) {
        painter.fillRect(rect(), Qt::black);
        painter.setPen(Qt::white);
        painter.drawText(rect(), Qt::AlignCenter | Qt::TextWordWrap, notice_);
        return;
    }
    paint(painter, rect(), picture_, results_);
}
