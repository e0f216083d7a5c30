/*
 * Paints a push button from a rounded backing, a body with a vertical gradient, an optional stroke
 * and one line of title. The constructor reads the entity once, so later changes to the entity do
 * not reach the look by themselves. Each paint chooses gradient and title colour by isDown(), and
 * the mouse handlers request a repaint once the base class has updated that state. The style
 * methods store values and request a repaint too.
 */
#include "controls/GradientButton.h"

#include "controls/ButtonLayout.h"
#include "core/Tools.h"
#include "pagelink/ButtonEntity.h"

#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QTimer>

#include <cmath>

namespace {

constexpr qreal layerRadius = 5;
constexpr qreal styleRadius = 9;
const QColor systemBlue(0, 122, 255);

// Keeps a stroke on whole device pixels: k is the button's scale against half a point less.
struct PixelGrid {
    qreal k;
    qreal lineWidth;
    qreal fraction;

    PixelGrid(const QSizeF& size, qreal strokeWeight) {
        k = (size.width() / (size.width() - 0.5) + size.height() / (size.height() - 0.5)) / 2;
        const qreal rounded = std::round(strokeWeight * k);
        // Even a weight of 0 gives a stroke one device pixel wide; dividing by k brings it back to
        // widget units.
        lineWidth = (rounded < 1 ? 1 : rounded) / k;
        const qreal half = k * lineWidth / 2;
        // Half the stroke lies on each side of its path. One pixel leaves 0.5, which puts the path
        // in the middle of a pixel; two pixels leave 0, which puts it on a pixel edge.
        fraction = half - std::floor(half);
    }
    // With k at 1.01 and a fraction of 0.5, 10 scales to 10.1, rounds from 10.6 to 11 and returns
    // as 10.5 / 1.01, about 10.4.
    qreal snap(qreal c) const { return (std::round(k * c + fraction) - fraction) / k; }
};

} // namespace

GradientButton::GradientButton(std::shared_ptr<ButtonEntity> entity, QWidget* parent)
    : QPushButton(parent), buttonEntity(std::move(entity)) {
    const ButtonLayout layout = ButtonLayout::place(*buttonEntity, ButtonLayout::Kind::Gradient);
    fontPoints_ = layout.fontPoints;
    setFont(layout.font);
    setGeometry(layout.frame.toRect());
    bgcolor = buttonEntity->bgColor;
    // An empty colour gives light grey and one that cannot be converted gives transparent; the
    // body has its own darker fallback in backgroundColor().
    layerColor_ = Tools::colorWithHexString(bgcolor.isEmpty() ? QStringLiteral("#dddddd") : bgcolor)
                      .value_or(QColor(Qt::transparent));
    normalTitle_ = ButtonLayout::titleColor(buttonEntity->fgColor).value_or(QColor(Qt::black));
    setText(buttonEntity->value);
    titleAlignment_ = ButtonLayout::titleAlignment(*buttonEntity);
    setEnabled(buttonEntity->disable == 0);
    setHidden(buttonEntity->visible != 0);
}

QColor GradientButton::backgroundColor() const {
    return Tools::colorWithHexString(bgcolor.isEmpty() ? QStringLiteral("#888888") : bgcolor)
        .value_or(QColor(Qt::transparent));
}

const QGradientStops& GradientButton::normalGradient() {
    // The stops are kept from the first call on, so a later change to bgcolor does not alter them.
    if (!normalGradient_)
        normalGradient_ = QGradientStops{{0, backgroundColor()}, {1, QColor(Qt::white)}};
    return *normalGradient_;
}

const QGradientStops& GradientButton::highlightGradient() {
    if (!highlightGradient_)
        highlightGradient_ = QGradientStops{{0.1, backgroundColor()}, {1, systemBlue}};
    return *highlightGradient_;
}

QColor GradientButton::titleColor() const {
    return isDown() && highlightTitle_ ? *highlightTitle_ : normalTitle_;
}

// A rectangle half a point in at the right and bottom, its corners cubic curves with control
// points at half the radius, every coordinate on the stroke's pixel grid.
QPainterPath GradientButton::bodyPath() const {
    const PixelGrid grid(size(), strokeWeight);
    const qreal left = grid.snap(0), top = grid.snap(0);
    const qreal right = grid.snap(width() - 0.5), bottom = grid.snap(height() - 0.5);
    // The cap keeps opposite corners from overlapping: a radius of 9 on a body 12 high becomes 6.
    // With the default radius of 0 the curves shrink to points and the corners are square.
    const qreal r = std::min({cornerRadius, (right - left) / 2, (bottom - top) / 2});
    const qreal c = r / 2;
    QPainterPath path(QPointF(left + r, top));
    path.lineTo(right - r, top);
    path.cubicTo(right - c, top, right, top + c, right, top + r);
    path.lineTo(right, bottom - r);
    path.cubicTo(right, bottom - c, right - c, bottom, right - r, bottom);
    path.lineTo(left + r, bottom);
    path.cubicTo(left + c, bottom, left, bottom - c, left, bottom - r);
    path.lineTo(left, top + r);
    path.cubicTo(left, top + c, left + c, top, left + r, top);
    path.closeSubpath();
    path.setFillRule(Qt::OddEvenFill);
    return path;
}

void GradientButton::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    QPainterPath layer;
    layer.addRoundedRect(QRectF(rect()), layerRadius, layerRadius);
    // The clip holds for all painting below, so the body, stroke and title stay inside the rounded
    // layer.
    painter.setClipPath(layer);
    painter.fillRect(rect(), layerColor_);

    const PixelGrid grid(size(), strokeWeight);
    const QPainterPath body = bodyPath();
    // The gradient starts at the bottom, so stop 0 is the bottom edge and stop 1 the top.
    QLinearGradient gradient(width() / 2.0, height() - 0.5, width() / 2.0, 0);
    gradient.setStops(isDown() ? highlightGradient() : normalGradient());
    painter.fillPath(body, gradient);
    if (strokeColor.isValid()) {
        painter.setPen(QPen(strokeColor, grid.lineWidth, Qt::SolidLine, Qt::SquareCap));
        painter.drawPath(body);
    }
    // This line is centred on the edge of the clip, so only its inner half shows.
    painter.setPen(QPen(Qt::black, 1));
    painter.drawPath(layer);
    painter.setPen(titleColor());
    painter.setFont(font());
    painter.drawText(QRectF(rect()), static_cast<int>(titleAlignment_) | Qt::TextSingleLine, text());
}

void GradientButton::useStyle(const Style& style) {
    normalGradientColors = style.normal;
    normalGradientLocations = {0, 1};
    highlightGradientColors = style.highlight;
    highlightGradientLocations = {0, 1};
    cornerRadius = styleRadius;
    // A style without a title colour keeps the one in force: red after white still has dark grey
    // as its pressed title.
    if (style.normalTitle)
        normalTitle_ = *style.normalTitle;
    if (style.highlightTitle)
        highlightTitle_ = style.highlightTitle;
    update();
}

void GradientButton::useAlertStyle() {
    // Set directly and not through useStyle(), so the corner radius and title colours stay as they
    // were.
    normalGradientColors = {QColor(0x72, 0x7c, 0x8d), QColor(0x3a, 0x44, 0x57)};
    normalGradientLocations = {0, 1};
    highlightGradientColors = {QColor(0x3a, 0x44, 0x57), QColor(0x20, 0x28, 0x38)};
    highlightGradientLocations = {0, 1};
    update();
}

void GradientButton::useRedDeleteStyle() {
    useStyle({{QColor(0xe3, 0x5d, 0x5d), QColor(0xb0, 0x1c, 0x1c)},
              {QColor(0xb0, 0x1c, 0x1c), QColor(0x80, 0x10, 0x10)},
              QColor(Qt::white),
              std::nullopt});
}

void GradientButton::useWhiteStyle() {
    useStyle({{QColor(Qt::white), QColor(0xd8, 0xd8, 0xd8)},
              {QColor(0xd8, 0xd8, 0xd8), QColor(0xb0, 0xb0, 0xb0)},
              QColor(Qt::black),
              QColor(Qt::darkGray)});
}

void GradientButton::useBlackStyle() {
    useStyle({{QColor(0x50, 0x50, 0x50), QColor(0x10, 0x10, 0x10)},
              {QColor(0x30, 0x30, 0x30), QColor(0x00, 0x00, 0x00)},
              QColor(Qt::white),
              std::nullopt});
}

void GradientButton::useWhiteActionSheetStyle() {
    useStyle({{QColor(Qt::white), QColor(0xe0, 0xe0, 0xe0)},
              {QColor(0x5a, 0x8c, 0xe8), QColor(0x1a, 0x5c, 0xd8)},
              QColor(Qt::black),
              QColor(Qt::white)});
}

void GradientButton::useBlackActionSheetStyle() {
    useStyle({{QColor(0x60, 0x60, 0x60), QColor(0x20, 0x20, 0x20)},
              {QColor(0x5a, 0x8c, 0xe8), QColor(0x1a, 0x5c, 0xd8)},
              QColor(Qt::white),
              QColor(Qt::white)});
}

void GradientButton::useSimpleOrangeStyle() {
    useStyle({{QColor(0xff, 0xa5, 0x00), QColor(0xe0, 0x80, 0x00)},
              {QColor(0xe0, 0x80, 0x00), QColor(0xb0, 0x60, 0x00)},
              QColor(Qt::white),
              std::nullopt});
}

void GradientButton::useGreenConfirmStyle() {
    useStyle({{QColor(0x6c, 0xc0, 0x4a), QColor(0x3a, 0x8c, 0x1e)},
              {QColor(0x3a, 0x8c, 0x1e), QColor(0x25, 0x60, 0x10)},
              QColor(Qt::white),
              std::nullopt});
}

void GradientButton::mousePressEvent(QMouseEvent* event) {
    // The base class goes first because it sets the down state that the repaint reads.
    QPushButton::mousePressEvent(event);
    update();
}

void GradientButton::mouseMoveEvent(QMouseEvent* event) {
    // Dragging off the button or back onto it changes the down state, so the look has to follow.
    QPushButton::mouseMoveEvent(event);
    update();
}

void GradientButton::mouseReleaseEvent(QMouseEvent* event) {
    QPushButton::mouseReleaseEvent(event);
    update();
    // Passing this as the timer's context drops the delayed repaint if the button is destroyed
    // before it fires.
    QTimer::singleShot(100, this, &GradientButton::hesitateUpdate);
}
