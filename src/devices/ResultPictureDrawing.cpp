/*
 * Builds the picture of a tag search: composeResultPicture measures the text, asks levelLayout for
 * the positions, draws the marker over the background and stamps the text on top. Sizes and
 * positions are in device-independent points, and surface turns them into pixels for the wanted
 * scale. A null background passes through unchanged.
 */
#include "devices/ResultPictureDrawing.h"

#include "devices/LocateConstants.h"

#include <QFontMetricsF>
#include <QGuiApplication>
#include <QPainter>
#include <QScreen>

namespace ResultPictureDrawing {

namespace {

constexpr qreal markerWidth = 70.0;
constexpr qreal markerHeight = 30.0;
constexpr qreal textDrop = 7.5;
constexpr int stampFontSize = 12;

QSizeF pointSize(const QImage& image) {
    return image.deviceIndependentSize();
}

// At scale 2, 100 by 50 points become 200 by 100 pixels while painters keep using point
// coordinates. The fill is needed because a new QImage holds undefined pixels.
QImage surface(const QSizeF& points, qreal scale) {
    QImage picture((points * scale).toSize(), QImage::Format_ARGB32_Premultiplied);
    picture.setDevicePixelRatio(scale);
    picture.fill(Qt::transparent);
    return picture;
}

} // namespace

QImage tintedImage(const QImage& image, const QColor& colour) {
    if (image.isNull())
        return image;
    QImage picture = surface(pointSize(image), image.devicePixelRatio());
    QPainter painter(&picture);
    painter.drawImage(QRectF(QPointF(0, 0), pointSize(image)), image);
    // Replaces the colour but scales the fill by the alpha already in the picture, so the image
    // has to be drawn first.
    painter.setCompositionMode(QPainter::CompositionMode_SourceIn);
    painter.fillRect(QRectF(QPointF(0, 0), pointSize(image)), colour);
    return picture;
}

QImage overlayImage(const QImage& background, const std::optional<QImage>& second, const LayoutRule& layout) {
    if (!second || background.isNull())
        return background;
    QImage picture = surface(pointSize(background), 1.0);
    QPainter painter(&picture);
    painter.drawImage(QRectF(QPointF(0, 0), pointSize(background)), background);
    painter.drawImage(layout(pointSize(background), pointSize(*second)), *second);
    return picture;
}

// Each band lies a tenth of the height lower. On a 200 by 300 background, band 2 puts the marker
// at x 100 and y 60 + 150 = 210; a text 40 wide then starts at x 115, y 217.5.
MarkerLayout levelLayout(int band, qreal textWidth, const QSizeF& background) {
    const QRectF rect(background.width() / 2.0, background.height() * band / 10.0 + background.height() / 2.0,
                      markerWidth, markerHeight);
    return {rect, QPointF(rect.x() + (markerWidth - textWidth) / 2.0, rect.y() + textDrop)};
}

// Used for both measuring and drawing; two different fonts would put the text off the marker's
// centre.
QFont stampFont() {
    QFont font = QGuiApplication::font();
    font.setPixelSize(stampFontSize);
    return font;
}

qreal mainScreenScale() {
    const QScreen* screen = QGuiApplication::primaryScreen();
    return screen ? screen->devicePixelRatio() : 1.0;
}

QImage stampText(const QString& text, const QImage& image, const QPointF& at, qreal screenScale) {
    if (image.isNull())
        return image;
    QImage picture = surface(pointSize(image), screenScale);
    QPainter painter(&picture);
    painter.drawImage(QRectF(QPointF(0, 0), pointSize(image)), image);
    painter.setFont(stampFont());
    painter.setPen(paletteColor(PaletteColorName::textDefault));
    painter.drawText(QRectF(at, pointSize(image)), Qt::AlignLeft | Qt::AlignTop, text);
    return picture;
}

// A missing marker changes only the overlay: the text is still stamped where the marker would be.
QImage composeResultPicture(const QImage& background, const std::optional<QImage>& marker, int band,
                            const QString& text, qreal screenScale) {
    const qreal textWidth = QFontMetricsF(stampFont()).horizontalAdvance(text);
    const MarkerLayout layout = levelLayout(band, textWidth, pointSize(background));
    const QImage withMarker =
        overlayImage(background, marker, [&layout](const QSizeF&, const QSizeF&) { return layout.rect; });
    return stampText(text, withMarker, layout.textPosition, screenScale);
}

} // namespace ResultPictureDrawing
