#include "controls/Button.h"

#include "controls/DownloadedPicture.h"
#include "controls/GridGeometry.h"
#include "controls/MainScreen.h"
#include "core/Globe.h"
#include "core/RWFile.h"
#include "core/Tools.h"
#include "pagelink/ButtonEntity.h"

#include <QFontMetricsF>
#include <QGraphicsDropShadowEffect>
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
    titleAlignment_ = (buttonEntity->mode == 5 ? Qt::AlignRight : Qt::AlignHCenter) | Qt::AlignVCenter;
    setEnabled(buttonEntity->disable == 0);
    setHidden(buttonEntity->visible != 0);
    if (buttonEntity->position != 0)
        showPosition();
    useShadowOf(gradientStyle());
}

QString Button::gradientStyle() {
    return configText(QStringLiteral("Btn_Gradient_Color"));
}

// Only style "0" of a button that takes touches and paints no picture casts a shadow.
void Button::useShadowOf(const QString& style) {
    if (style == QLatin1String("0") && isEnabled() && !DownloadedPicture::namesPicture(bgcolor))
        shadowColor();
    else if (graphicsEffect())
        setGraphicsEffect(nullptr);
}

void Button::placeOnGrid() {
    const Globe* globe = Globe::getInstall();
    const ButtonEntity& e = *buttonEntity;
    const QPointF origin = GridGeometry::origin(e.point_x, e.adjustX, e.point_y, e.adjustY);
    scale_ = GridGeometry::fontAdjusted(GridGeometry::sizeScale(e.size), e.fontSize);
    fontPoints_ = globe->fontSize * scale_;
    setFont(GridGeometry::font(fontPoints_));

    qreal width = e.width >= 2 ? e.width * globe->bitmap : QFontMetricsF(font()).horizontalAdvance(e.value);
    const qreal screenWidth = MainScreen::bounds().width();
    if (origin.x() + width > screenWidth)
        width = screenWidth - origin.x();
    width_ = static_cast<float>(width);
    wraps_ = e.height >= 1;
    const qreal height = wraps_ ? e.height * globe->clospan_height : globe->clospan_height * scale_;

    const QRectF frame(origin, QSizeF(width, height));
    setGeometry(frame.toRect());
    GridGeometry::raiseExtents(frame);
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
    const AlignmentCode code = GridGeometry::alignmentCode(buttonEntity->position);
    titleAlignment_ = GridGeometry::horizontal(code.horizontal, Qt::AlignHCenter) |
                      GridGeometry::vertical(code.vertical, Qt::AlignVCenter);
    update();
}

void Button::setTheDefaultForegroundColor() {
    QString text = buttonEntity->fgColor;
    if (text.isEmpty())
        text = QStringLiteral("#000000");
    else if (!text.startsWith(QLatin1Char('#')))
        text.prepend(QLatin1Char('#'));
    if (const std::optional<QColor> color = Tools::colorWithHexString(text))
        titleColor_ = *color;
}

void Button::setTheDefaultBackgroundColor() {
    const QString& background = buttonEntity->bgColor;
    backgroundImage_ = QPixmap();
    if (DownloadedPicture::namesPicture(background)) {
        const qreal oneRow =
            Globe::getInstall()->clospan_height * GridGeometry::sizeScale(buttonEntity->size);
        backgroundImage_ = DownloadedPicture::scaled(background, QSizeF(width_, oneRow));
        layerColor_ = QColor();
        return;
    }
    layerColor_ = colorOrDefault(background, QStringLiteral("#dddddd")).value_or(QColor());
}

void Button::shadowColor() {
    if (qobject_cast<QGraphicsDropShadowEffect*>(graphicsEffect()))
        return;
    auto* shadow = new QGraphicsDropShadowEffect(this);
    shadow->setOffset(1, 1);
    shadow->setBlurRadius(3);
    shadow->setColor(QColor(0, 0, 0, 204));
    setGraphicsEffect(shadow);
}

QColor Button::titleColor() const {
    return isEnabled() ? titleColor_ : QColor(Qt::white);
}

QPixmap Button::ColorConversionImage(const QColor& color) const {
    const qreal scale =
        QGuiApplication::primaryScreen() ? QGuiApplication::primaryScreen()->devicePixelRatio() : 1;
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
    const QColor background =
        colorOrDefault(bgcolor, QStringLiteral("#888888")).value_or(QColor(Qt::transparent));
    QLinearGradient gradient(rect.center().x(), rect.top(), rect.center().x(), rect.bottom());
    gradient.setColorAt(0, showsFocusLook() ? selectColor : QColor(Qt::white));
    gradient.setColorAt(1, showsFocusLook() ? QColor(Qt::white) : background);
    painter.save();
    painter.setClipRect(rect, Qt::IntersectClip);
    painter.fillRect(rect, gradient);
    painter.setPen(QPen(background, 0));
    painter.setBrush(Qt::NoBrush);
    painter.drawRect(QRectF(this->rect()).adjusted(0.5, 0.5, -0.5, -0.5));
    painter.restore();
    return rect;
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
    if (DownloadedPicture::namesPicture(bgcolor)) {
        painter.drawPixmap(0, 0, backgroundImage_);
        return;
    }
    setTheDefaultForegroundColor();
    setTheDefaultBackgroundColor();
    if (!isEnabled()) {
        useShadowOf(QString());
        painter.fillRect(rect(), darkGray);
        return;
    }
    const QString style = gradientStyle();
    useShadowOf(style);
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

void Button::mousePressEvent(QMouseEvent* event) {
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
