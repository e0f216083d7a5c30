#pragma once

#include <QColor>
#include <QFont>
#include <QImage>
#include <QRectF>

#include <functional>
#include <optional>

// The image operations of the tag-locating screen's result picture: a tinted background, a level
// marker placed lower the weaker the signal, and the signal text stamped on the marker.
namespace ResultPictureDrawing {

// Background size and second image size (points) to the rectangle the second image is drawn into.
using LayoutRule = std::function<QRectF(const QSizeF& background, const QSizeF& second)>;

struct MarkerLayout {
    QRectF rect;
    QPointF textPosition;
};

// The colour where the image has coverage, with the image's alpha; the image's scale.
QImage tintedImage(const QImage& image, const QColor& colour);
// The background itself without a second image, else a new picture at scale 1.
QImage overlayImage(const QImage& background, const std::optional<QImage>& second, const LayoutRule& layout);
// The marker of band 1 to 4 on a background of that size, for a text that wide.
MarkerLayout levelLayout(int band, qreal textWidth, const QSizeF& background);
// The text in the stamp font and textDefault colour, at the screen's scale.
QImage stampText(const QString& text, const QImage& image, const QPointF& at, qreal screenScale);
QFont stampFont();
qreal mainScreenScale();

// The marker of the band over the background with the text stamped on it.
QImage composeResultPicture(const QImage& background, const std::optional<QImage>& marker, int band,
                            const QString& text, qreal screenScale);

} // namespace ResultPictureDrawing
