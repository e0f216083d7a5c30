/*
 * Builds a page button from its entity at construction, then paints it from that entity and the
 * settings. Placement comes first because a picture background is scaled to the width it stores;
 * the enabled state and bgcolor must be set before the shadow is decided. A paint runs the body
 * and then the title inside one rounded clip. The down state and selected_ together give the focus
 * look, so the setters and mouse handlers only ask for a repaint. The shadow lies outside this
 * painting and is kept in step through followShadow().
 */
#include "controls/Button.h"

#include "controls/ButtonLayout.h"
#include "controls/DownloadedPicture.h"
#include "controls/DropShadow.h"
#include "controls/GridGeometry.h"
#include "core/Globe.h"
#include "core/RWFile.h"
#include "core/Tools.h"
#include "pagelink/ButtonEntity.h"

#include <QEvent>
#include <QGuiApplication>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QScreen>
#include <QTimer>

namespace {

constexpr qreal cornerRadius = 5;
const QColor systemOrange(255, 128, 0);
const QColor darkGray(85, 85, 85);

QString configText(const QString& key) {
    return RWFile::getInstance()->readSiglePropertiesFromFile(key).toString();
}

// Only an empty text takes the default. Other text that is no colour gives nothing, which leaves
// the second fallback to the caller.
std::optional<QColor> colorOrDefault(const QString& text, const QString& whenEmpty) {
    return Tools::colorWithHexString(text.isEmpty() ? whenEmpty : text);
}

} // namespace

Button::Button(std::shared_ptr<ButtonEntity> entity, QWidget* parent)
    : QPushButton(parent), buttonEntity(std::move(entity)) {
    selectColor =
        colorOrDefault(configText(QStringLiteral("ButtonFocusBgColor")), QString()).value_or(systemOrange);
    placeOnGrid();
    bgcolor = buttonEntity->bgColor;
    setTheDefaultBackgroundColor();
    setTheDefaultForegroundColor();
    setText(buttonEntity->value);
    titleAlignment_ = ButtonLayout::titleAlignment(*buttonEntity);
    setEnabled(buttonEntity->disable == 0);
    // 0 shows the button and any other value hides it.
    setHidden(buttonEntity->visible != 0);
    followShadow();
}

QString Button::gradientStyle() {
    return configText(QStringLiteral("Btn_Gradient_Color"));
}

// Only style "0" of a button that takes touches and paints no picture casts a shadow.
bool Button::castsShadowIn(const QString& style) const {
    return style == QLatin1String("0") && isEnabled() && !DownloadedPicture::namesPicture(bgcolor);
}

void Button::followShadow() {
    if (castsShadowIn(gradientStyle()))
        shadowColor();
    else
        DropShadow::removeFrom(*this);
}

void Button::placeOnGrid() {
    const ButtonLayout layout = ButtonLayout::place(*buttonEntity, ButtonLayout::Kind::Page);
    scale_ = layout.scale;
    fontPoints_ = layout.fontPoints;
    setFont(layout.font);
    // Kept unrounded, while the geometry below is rounded to whole pixels. The picture background
    // is scaled to this width.
    width_ = static_cast<float>(layout.frame.width());
    wraps_ = layout.wraps;
    setGeometry(layout.frame.toRect());
    if (layout.widthFromText)
        GridGeometry::markWidthFromText(this);
}

void Button::setButtonHighlighted() {
    selected_ = true;
    update();
}

void Button::setCancelButtonHighlighted() {
    selected_ = false;
    update();
}

void Button::showPosition() {
    // Reads position alone: unlike the alignment set at construction, mode no longer counts here,
    // even when position is 0.
    titleAlignment_ = ButtonLayout::positionAlignment(buttonEntity->position);
    update();
}

// Text that is no colour leaves the title colour as it was, white at first.
void Button::setTheDefaultForegroundColor() {
    if (const std::optional<QColor> color = ButtonLayout::titleColor(buttonEntity->fgColor))
        titleColor_ = *color;
}

void Button::setTheDefaultBackgroundColor() {
    const QString& background = buttonEntity->bgColor;
    backgroundImage_ = QPixmap();
    if (DownloadedPicture::namesPicture(background)) {
        // The picture is one row high by the plain size scale; neither the font adjust code nor
        // the entity's rows count. A clospan_height of 40 and a scale of 1.5 make it 60 high.
        const qreal oneRow =
            Globe::getInstall()->clospan_height * GridGeometry::sizeScale(buttonEntity->size);
        backgroundImage_ = DownloadedPicture::scaled(background, QSizeF(width_, oneRow));
        layerColor_ = QColor();
        return;
    }
    // An empty background is light grey. Unreadable text leaves an invalid colour, which
    // paintBody() fills as transparent.
    layerColor_ = colorOrDefault(background, QStringLiteral("#dddddd")).value_or(QColor());
}

void Button::shadowColor() {
    DropShadow::gradientStyle(cornerRadius).castOn(*this);
}

QColor Button::titleColor() const {
    return isEnabled() ? titleColor_ : QColor(Qt::white);
}

QPixmap Button::ColorConversionImage(const QColor& color) const {
    const qreal scale =
        QGuiApplication::primaryScreen() ? QGuiApplication::primaryScreen()->devicePixelRatio() : 1;
    // The pixmap is sized in device pixels and then told the ratio, so the drawing below stays in
    // widget coordinates. A 100 by 40 button at ratio 2 gets 200 by 80 pixels; at 100 by 40 it
    // would look blurred there.
    QPixmap image(size() * scale);
    image.setDevicePixelRatio(scale);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(color);
    painter.drawRoundedRect(QRectF(QPointF(0, 0), size()), cornerRadius, cornerRadius);
    return image;
}

QRectF Button::gradientColor(QPainter& painter, const QRectF& rect) {
    // An empty background is #888888 here, darker than the #dddddd of the flat fill. In the focus
    // look the gradient runs from selectColor down to white, and the background colours only the
    // frame.
    const QColor background =
        colorOrDefault(bgcolor, QStringLiteral("#888888")).value_or(QColor(Qt::transparent));
    const QColor top = showsFocusLook() ? selectColor : QColor(Qt::white);
    const QColor bottom = showsFocusLook() ? QColor(Qt::white) : background;
    painter.save();
    // Intersecting keeps the rounded clip of paintEvent(); replacing it would let the gradient
    // fill the corners.
    painter.setClipRect(rect, Qt::IntersectClip);
    DrawGradientColor(painter, rect, QPointF(rect.center().x(), rect.top()),
                      QPointF(rect.center().x(), rect.bottom()), top, bottom);
    painter.setPen(QPen(background, 0));
    painter.setBrush(Qt::NoBrush);
    // Half a pixel inwards keeps the whole line inside the widget. The frame follows the full
    // widget even when the filled rect is smaller; the clip then cuts it.
    painter.drawRect(QRectF(this->rect()).adjusted(0.5, 0.5, -0.5, -0.5));
    painter.restore();
    return rect;
}

void Button::DrawGradientColor(QPainter& painter, const QRectF& rect, const QPointF& start,
                               const QPointF& end, const QColor& startColor, const QColor& endColor) {
    QLinearGradient gradient(start, end);
    gradient.setColorAt(0, startColor);
    gradient.setColorAt(1, endColor);
    painter.fillRect(rect, gradient);
}

// The page sets a button's geometry; its size hint lays nothing out. QPushButton answers its polish
// request with a geometry update that posts a layout request to the parent, and Qt matches each such
// post against every event already posted: quadratic in the controls of a page.
bool Button::event(QEvent* event) {
    if (event->type() == QEvent::PolishRequest) {
        // The base class does not get this event, so the style has to be applied here.
        ensurePolished();
        return true;
    }
    return QPushButton::event(event);
}

void Button::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    QPainterPath layer;
    layer.addRoundedRect(QRectF(rect()), cornerRadius, cornerRadius);
    painter.setClipPath(layer);
    paintBody(painter);
    paintTitle(painter);
}

void Button::paintBody(QPainter& painter) {
    // A picture stands for the whole body: neither the disabled grey nor the focus colour is
    // painted with it.
    if (DownloadedPicture::namesPicture(bgcolor)) {
        painter.drawPixmap(0, 0, backgroundImage_);
        return;
    }
    // Both colours are taken from the entity again, so a changed entity needs only an update().
    // Neither call may ask for a repaint itself, or painting would never come to rest.
    setTheDefaultForegroundColor();
    setTheDefaultBackgroundColor();
    if (!isEnabled()) {
        painter.fillRect(rect(), darkGray);
        return;
    }
    const QString style = gradientStyle();
    // The style is read on every paint, so a SETTING change shows on the next one; the shadow, which
    // the parent paints, catches up once this paint is over.
    if (castsShadowIn(style) != DropShadow::isCastOn(*this))
        QMetaObject::invokeMethod(this, &Button::followShadow, Qt::QueuedConnection);
    // Any style text other than "0" and "2" gets the gradient, which brings in the focus colour by
    // itself. The two flat styles lay a focus image over the fill instead.
    if (style != QLatin1String("0") && style != QLatin1String("2")) {
        gradientColor(painter, QRectF(rect()));
        return;
    }
    painter.fillRect(rect(), layerColor_.isValid() ? layerColor_ : QColor(Qt::transparent));
    if (showsFocusLook())
        painter.drawPixmap(0, 0, ColorConversionImage(selectColor));
}

void Button::paintTitle(QPainter& painter) {
    painter.setPen(titleColor());
    painter.setFont(font());
    const int wrap = wraps_ ? Qt::TextWordWrap : Qt::TextSingleLine;
    painter.drawText(QRectF(rect()), static_cast<int>(titleAlignment_) | wrap, text());
}

void Button::changeEvent(QEvent* event) {
    QPushButton::changeEvent(event);
    // Being enabled is one of the conditions for a shadow, so it is decided again here.
    if (event->type() == QEvent::EnabledChange)
        followShadow();
}

void Button::mousePressEvent(QMouseEvent* event) {
    // The base class sets the down state that showsFocusLook() reads; the repaint makes it
    // visible.
    QPushButton::mousePressEvent(event);
    update();
}

void Button::mouseMoveEvent(QMouseEvent* event) {
    QPushButton::mouseMoveEvent(event);
    update();
}

void Button::mouseReleaseEvent(QMouseEvent* event) {
    QPushButton::mouseReleaseEvent(event);
    update();
    QTimer::singleShot(100, this, &Button::hesitateUpdate);
}
