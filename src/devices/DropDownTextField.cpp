/*
 * Lays a small picture over the right end of a line edit and places it again at each resize.
 */
#include "devices/DropDownTextField.h"

#include "controls/BundleImage.h"

#include <QLabel>
#include <QPixmap>

DropDownTextField::DropDownTextField(QWidget* parent, const QString& imageName)
    : QLineEdit(parent), dropDownImageView_(new QLabel(this)) {
    const QImage loaded = BundleImage::image(imageName);
    if (!loaded.isNull())
        image_ = loaded;
    dropDownImageView_->setObjectName(QStringLiteral("dropDownImageView"));
    dropDownImageView_->setScaledContents(true);
    // Clicks on the triangle must reach the field beneath it.
    dropDownImageView_->setAttribute(Qt::WA_TransparentForMouseEvents);
    if (image_)
        dropDownImageView_->setPixmap(QPixmap::fromImage(*image_));
}

// In a field 200 wide and 30 high the square sits at x 188, y 12, with 6 free to its right.
QRectF DropDownTextField::rightViewRectForBounds(const QRectF& bounds) {
    return {bounds.width() - 12.0, bounds.height() / 2.0 - 3.0, 6.0, 6.0};
}

void DropDownTextField::resizeEvent(QResizeEvent* event) {
    QLineEdit::resizeEvent(event);
    dropDownImageView_->setGeometry(rightViewRectForBounds(QRectF(rect())).toRect());
}
