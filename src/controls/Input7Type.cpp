/*
 * Draws the camera button and sizes it from its entity. The constructor sets the frame on the page
 * grid and loads the image, shrunk to fit the height. Painting reads the button's state each time:
 * flat grey when disabled, otherwise a gradient whose top colour follows the press. A release
 * therefore has to ask for new painting, which it does at once and again after a short delay.
 */
#include "controls/Input7Type.h"

#include "controls/BundleImage.h"
#include "controls/GridGeometry.h"
#include "controls/InputLook.h"
#include "core/Globe.h"
#include "pagelink/InputEntity.h"

#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QTimer>

#include <cmath>

namespace {

constexpr int DefaultCells = 5;
constexpr qreal CornerRadius = 5;
constexpr int ReleaseRepaintDelayMs = 100;
const QColor gradientBottom(0x88, 0x88, 0x88);
const QColor pressedBlue(0, 0, 255);

} // namespace

Input7Type::Input7Type(std::shared_ptr<InputEntity> entity, QWidget* parent)
    : QAbstractButton(parent), inputEntity(std::move(entity)) {
    placeOnGrid();
    setEnabled(inputEntity->disable == 0);
    setHidden(inputEntity->visible != 0);
}

void Input7Type::placeOnGrid() {
    const Globe* globe = Globe::getInstall();
    const InputEntity& e = *inputEntity;
    const QPointF origin = GridGeometry::origin(e.point_x, e.adjustX, e.point_y, e.adjustY);
    const qreal height = globe->clospan_height * GridGeometry::sizeScale(e.size);
    // A width of 0 counts as not set: with grid cells 10 wide, the button becomes 5 cells, or 50,
    // wide.
    const int cells = e.width != 0 ? e.width : DefaultCells;
    const QRectF frame(origin, QSizeF(cells * globe->bitmap, height));
    setGeometry(frame.toRect());
    GridGeometry::raiseExtents(frame);
    image_ = BundleImage::pixmap(QStringLiteral("camera_image.png"));
    // The image shrinks but never grows. For a height of 20, an image of 60 by 40 becomes 30 by
    // 20. A null pixmap has height 0 and stays out of the division.
    if (image_.height() > height) {
        const int scaledHeight = static_cast<int>(height);
        image_ =
            scaleToSize(image_, static_cast<int>(image_.width() * height / image_.height()), scaledHeight);
    }
}

QPixmap Input7Type::scaleToSize(const QPixmap& image, int width, int height) {
    return image.scaled(width, height, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
}

QColor Input7Type::gradientTopColor() const {
    return isDown() ? pressedBlue : QColor(Qt::white);
}

void Input7Type::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    QPainterPath shape;
    shape.addRoundedRect(QRectF(rect()), CornerRadius, CornerRadius);
    // The clip stays on to the end, so the fill, the image and the outline are all cut at the
    // rounded corners.
    painter.setClipPath(shape);
    if (!isEnabled()) {
        painter.fillRect(rect(), InputLook::darkGrey);
    } else {
        QLinearGradient gradient(width() / 2.0, 0, width() / 2.0, height());
        gradient.setColorAt(0, gradientTopColor());
        gradient.setColorAt(1, gradientBottom);
        painter.fillRect(rect(), gradient);
        painter.setPen(QPen(gradientBottom, 1));
        // The half-pixel inset puts the one-pixel pen on pixel centres, so the line is not smeared
        // over two rows.
        painter.drawRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5));
    }
    // An image wider than the button gives a negative offset and is cut equally on both sides.
    const QPoint imageAt((width() - image_.width()) / 2, (height() - image_.height()) / 2);
    painter.drawPixmap(imageAt, image_);
    painter.setPen(QPen(Qt::black, 1));
    painter.drawPath(shape);
}

void Input7Type::mouseReleaseEvent(QMouseEvent* event) {
    // The base handler clears the pressed state first, so the repaint asked for next shows the
    // white top again.
    QAbstractButton::mouseReleaseEvent(event);
    update();
    // With this as the context object, the call is dropped if the button is destroyed before the
    // delay ends.
    QTimer::singleShot(ReleaseRepaintDelayMs, this, &Input7Type::hesitateUpdate);
}
