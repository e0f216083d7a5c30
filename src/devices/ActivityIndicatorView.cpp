/*
 * Draws a turning ring of fading spokes: the timer advances a step and asks for a repaint, and
 * painting derives every spoke's opacity from that step.
 */
#include "devices/ActivityIndicatorView.h"

#include <QPainter>

namespace {

constexpr int spokes = 12;
constexpr int stepMs = 80;

} // namespace

ActivityIndicatorView::ActivityIndicatorView(QWidget* parent) : QWidget(parent) {
    // Clicks pass through to whatever lies beneath.
    setAttribute(Qt::WA_TransparentForMouseEvents);
    timer_.setInterval(stepMs);
    connect(&timer_, &QTimer::timeout, this, [this] {
        step_ = (step_ + 1) % spokes;
        update();
    });
}

void ActivityIndicatorView::startAnimating() {
    timer_.start();
}

void ActivityIndicatorView::stopAnimating() {
    timer_.stop();
}

void ActivityIndicatorView::paintEvent(QPaintEvent* /*event*/) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const qreal side = qMin(width(), height());
    painter.translate(width() / 2.0, height() / 2.0);
    QPen pen(Qt::white, side / 12.0, Qt::SolidLine, Qt::RoundCap);
    for (int i = 0; i < spokes; ++i) {
        QColor colour(Qt::white);
        // Adding spokes keeps the remainder from going negative. At step 0, spoke 0 has opacity
        // 0.25 and spoke 11 has 1.0; each step moves the brightest spoke one place clockwise.
        colour.setAlphaF(float(0.25 + 0.75 * ((spokes + i - step_) % spokes) / (spokes - 1)));
        pen.setColor(colour);
        painter.setPen(pen);
        painter.drawLine(QPointF(0, -side / 4.0), QPointF(0, -side / 2.4));
        painter.rotate(360.0 / spokes);
    }
}
