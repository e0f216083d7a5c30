/*
 * Draws a ring of fading spokes and turns it by a timer. Each tick moves the bright spoke on by
 * one and asks for a repaint, and painting works out every spoke's fade from that one step number.
 * Starting and stopping switch the timer and the visibility together.
 */
#include "controls/ActivityIndicatorView.h"

#include <QPainter>

ActivityIndicatorView::ActivityIndicatorView(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("ActivityIndicatorView"));
    setAttribute(Qt::WA_TransparentForMouseEvents);
    timer_.setInterval(stepMilliseconds);
    connect(&timer_, &QTimer::timeout, this, [this] {
        step_ = (step_ + 1) % spokes;
        update();
    });
    hide();
}

// The step is not reset, so the ring goes on from where it last stopped.
void ActivityIndicatorView::startAnimating() {
    timer_.start();
    show();
}

void ActivityIndicatorView::stopAnimating() {
    timer_.stop();
    hide();
}

void ActivityIndicatorView::setSpokeColour(const QColor& colour) {
    spokeColour_ = colour;
    update();
}

void ActivityIndicatorView::paintEvent(QPaintEvent* /*event*/) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const qreal side = std::min(width(), height());
    painter.translate(width() / 2.0, height() / 2.0);
    QPen pen(spokeColour_, side / 14.0, Qt::SolidLine, Qt::RoundCap);
    for (int i = 0; i < spokes; ++i) {
        // The spoke of the current step is brightest; the ones behind it fade.
        const int age = (step_ - i + spokes) % spokes;
        QColor colour = spokeColour_;
        // Dividing by two more than the spoke count keeps the oldest spoke visible: 1 - 11/14 is
        // about 0.21.
        colour.setAlphaF(1.0 - age / qreal(spokes + 2));
        pen.setColor(colour);
        painter.setPen(pen);
        painter.drawLine(QPointF(0, -side / 4.5), QPointF(0, -side / 2.6));
        // The turns add up, so the same upright line lands 30 degrees further round each time.
        painter.rotate(360.0 / spokes);
    }
}
