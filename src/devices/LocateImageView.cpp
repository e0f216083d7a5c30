/*
 * Draws an optional background and an image turned by the current angle. Animations stored under a
 * key change that angle over time, and each change asks for a repaint, so painting only reads
 * state and never advances it.
 */
#include "devices/LocateImageView.h"

#include <QPainter>
#include <QVariantAnimation>

#include <cmath>

LocateImageView::LocateImageView(QWidget* parent) : QWidget(parent) {}

void LocateImageView::setImage(const std::optional<QImage>& image) {
    image_ = image;
    update();
}

void LocateImageView::setBackgroundColor(const std::optional<QColor>& colour) {
    background_ = colour;
    update();
}

// An animation already under this key is replaced, which also sets the angle back to 0. The view
// owns the new one as its parent; the map only refers to it.
void LocateImageView::addAnimation(const RotationAnimation& animation, const QString& key) {
    removeAnimationForKey(key);
    auto* turning = new QVariantAnimation(this);
    turning->setStartValue(0.0);
    turning->setEndValue(animation.toRadians);
    turning->setDuration(animation.durationMs);
    turning->setLoopCount(animation.repeatCount);
    // A cumulative turn that ends at a full turn starts the next one where it ended.
    const double start = animation.cumulative ? std::fmod(radians_, animation.toRadians) : 0.0;
    connect(turning, &QVariantAnimation::valueChanged, this, [this, start](const QVariant& value) {
        radians_ = start + value.toDouble();
        update();
    });
    animations_.insert(key, turning);
    turning->start();
}

QVariantAnimation* LocateImageView::animationForKey(const QString& key) const {
    return animations_.value(key);
}

void LocateImageView::removeAnimationForKey(const QString& key) {
    // Deleting the animation ends its updates before the angle is reset; the QPointer is null if
    // the animation is already gone.
    if (QPointer<QVariantAnimation> turning = animations_.take(key))
        delete turning.data();
    radians_ = 0.0;
    update();
}

void LocateImageView::paintEvent(QPaintEvent* /*event*/) {
    QPainter painter(this);
    if (background_)
        painter.fillRect(rect(), *background_);
    if (!image_ || image_->isNull())
        return;
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    // The size is fitted before the turn, so it does not vary with the angle: a 200 x 100 image in
    // a 100 x 100 view is drawn 100 x 50, or 100 x 100 when stretched.
    const QSizeF fitted =
        image_->deviceIndependentSize().scaled(size(), scaled_ ? Qt::IgnoreAspectRatio : Qt::KeepAspectRatio);
    // With the origin at the centre, the rotation turns the image about its own middle; QPainter
    // takes degrees, hence the conversion below.
    painter.translate(width() / 2.0, height() / 2.0);
    painter.rotate(radians_ * 180.0 / M_PI);
    painter.drawImage(QRectF(QPointF(-fitted.width() / 2.0, -fitted.height() / 2.0), fitted), *image_);
}
