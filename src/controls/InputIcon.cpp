/*
 * Scales bundle images to square icons and places them as child labels at the right end of a line
 * edit, with a tap recognizer on the label.
 */
#include "controls/InputIcon.h"

#include "controls/BundleImage.h"
#include "controls/UIScanImageTapGestureRecognizer.h"
#include "core/Globe.h"

#include <QLabel>
#include <QLineEdit>

#include <algorithm>
#include <cmath>

QPixmap InputIcon::image(const QString& name, qreal side) {
    // A side below half a pixel would round to 0, so 1 is the least: 0.3 gives 1, 24.6 gives 25.
    const int pixels = std::max(1, static_cast<int>(std::lround(side)));
    const QPixmap original = BundleImage::pixmap(name);
    return original.isNull()
               ? original
               : original.scaled(pixels, pixels, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
}

UIScanImageTapGestureRecognizer* InputIcon::attach(QLineEdit& field, const QString& name, bool widen) {
    // The widened field still ends at the screen's right edge, so that its icon shows whole.
    if (const int room = Globe::getInstall()->screenWidth - field.x(); widen && room > field.width())
        field.resize(std::min(field.width() + BundleImage::pixmap(name).width(), room), field.height());
    const int side = field.height();
    auto* view = new QLabel(&field);
    view->setPixmap(image(name, side));
    // The width is read after any widening: a field of 200 by 30 has its icon at x 170, and the
    // text margin below keeps typing out of those 30 pixels.
    view->setGeometry(field.width() - side, 0, side, side);
    view->setCursor(Qt::PointingHandCursor);
    view->show();
    field.setTextMargins(0, 0, side, 0);
    auto* recognizer = new UIScanImageTapGestureRecognizer(view);
    recognizer->setRelativeInput(&field);
    return recognizer;
}
