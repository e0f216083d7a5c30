/*
 * Turns lengths, frames and font sizes of the phone design into those of the given screen by one
 * factor, fixed when the object is made.
 */
#include "controls/ScreenMetrics.h"

#include "controls/GridGeometry.h"
#include "core/Globe.h"

#include <QFontInfo>
#include <QGuiApplication>

#include <cmath>

ScreenMetrics::ScreenMetrics(const QSize& size, bool tablet)
    : size_(size), scale_(tablet ? tabletScale : 1) {}

ScreenMetrics ScreenMetrics::current() {
    const Globe* globe = Globe::getInstall();
    return ofSize({globe->screenWidth, globe->screenHight});
}

ScreenMetrics ScreenMetrics::ofSize(const QSize& size) {
    return ScreenMetrics(size, Globe::getInstall()->isIpad);
}

int ScreenMetrics::scaled(qreal points) const {
    // Halves round away from zero: on a tablet 15 points become 22.5 and then 23.
    return int(std::lround(points * scale_));
}

QRect ScreenMetrics::scaled(const QRectF& frame) const {
    // Each value is rounded by itself, so edges can shift by one: on a tablet x = 1 and width = 1
    // both become 2 and end at 4, while a length of 2 scales to 3.
    return QRect(scaled(frame.x()), scaled(frame.y()), scaled(frame.width()), scaled(frame.height()));
}

QFont ScreenMetrics::font(qreal pixels) const {
    return GridGeometry::font(float(pixels * scale_));
}

QFont ScreenMetrics::font() const {
    // QFontInfo gives pixels even for a font set in points, where QFont::pixelSize would return
    // -1.
    return font(QFontInfo(QGuiApplication::font()).pixelSize());
}
