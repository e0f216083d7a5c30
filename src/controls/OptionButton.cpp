/*
 * Builds a button from an entity whose text has the form id:title, and paints it as background,
 * state image and title from left to right. The constructor splits the text, places the button on
 * the page grid and creates the shared option record. From then on setSelected() keeps the button,
 * the record and the image in step, while setSelectedImage() swaps the image alone.
 */
#include "controls/OptionButton.h"

#include "controls/BundleImage.h"
#include "controls/DownloadedPicture.h"
#include "controls/GridGeometry.h"
#include "core/Globe.h"
#include "core/Tools.h"
#include "pagelink/InputEntity.h"

#include <QFontMetricsF>
#include <QPainter>

#include <algorithm>

OptionButton::OptionButton(std::shared_ptr<InputEntity> entity, bool selected, Kind kind, QWidget* parent)
    : QAbstractButton(parent), entity_(std::move(entity)), kind_(std::move(kind)) {
    const QString optionText = entity_->strText;
    const QString title = kind_.titlePrefix + titleOf(optionText);
    // The font and the text come before placeOnGrid(), which measures the title with both.
    setFont(GridGeometry::font(Globe::getInstall()->fontSize * GridGeometry::sizeScale(entity_->size)));
    setText(title);
    placeOnGrid(optionText);
    titleColor_ = Tools::colorWithHexString(entity_->fgColor).value_or(kind_.defaultTitleColor);
    option_ = std::make_shared<Option>(Option{idOf(optionText, title), title, selected});
    isSelected_ = selected;
    setSelectedImage(selected);
}

// Only the first colon splits: "7:a:b" gives the title "a:b", and a text without a colon is the
// title as it stands.
QString OptionButton::titleOf(const QString& optionText) {
    const qsizetype colon = optionText.indexOf(QLatin1Char(':'));
    return colon < 0 ? optionText : optionText.mid(colon + 1);
}

// "7:Yes" gives the id "7". Without a colon the id falls back to the title, which the constructor
// passes with the kind's prefix already in front.
QString OptionButton::idOf(const QString& optionText, const QString& title) {
    const qsizetype colon = optionText.indexOf(QLatin1Char(':'));
    return colon < 0 ? title : optionText.left(colon);
}

// The frame that counts for the page extents is the one before the title may widen the button.
void OptionButton::placeOnGrid(const QString& optionText) {
    const Globe* globe = Globe::getInstall();
    const InputEntity& e = *entity_;
    const QPointF origin = GridGeometry::origin(e.point_x, e.adjustX, e.point_y, e.adjustY);
    const qreal rowHeight = globe->clospan_height * GridGeometry::sizeScale(e.size);
    const QFontMetricsF metrics(font());
    // A width of 0 takes the room from the whole option text, the id and colon included. It is
    // turned into cells here and back into pixels below, so both cases share one formula.
    const qreal cells = e.width != 0 ? e.width : metrics.horizontalAdvance(optionText) / globe->bitmap;
    const QPixmap trueImage = BundleImage::pixmap(kind_.trueImage);
    const qreal width = cells * globe->bitmap + trueImage.width();
    const qreal height = std::max<qreal>(rowHeight, trueImage.height());
    GridGeometry::raiseExtents(QRectF(origin, QSizeF(width, rowHeight)));
    setBackground(QSizeF(width, height));
    const qreal titleWidth = metrics.horizontalAdvance(text()) + trueImage.width();
    // With a grid width of 100, an image of 20 and a title of 130, the page extents and the
    // background count 120, but the widget becomes 150 wide so that the title is not cut off.
    setGeometry(QRectF(origin, QSizeF(std::max(width, titleWidth), height)).toRect());
    if (e.width == 0 || titleWidth > width)
        GridGeometry::markWidthFromText(this);
}

void OptionButton::setBackground(const QSizeF& size) {
    const QString background = entity_->bgColor;
    if (background.isEmpty())
        return;
    if (DownloadedPicture::namesPicture(background))
        backgroundImage_ = DownloadedPicture::scaled(background, size);
    else
        background_ = Tools::colorWithHexString(background).value_or(QColor(Qt::transparent));
}

void OptionButton::setSelected(bool selected) {
    isSelected_ = selected;
    option_->selected = selected;
    setSelectedImage(selected);
}

void OptionButton::setSelectedImage(bool selected) {
    imageName_ = selected ? kind_.trueImage : kind_.falseImage;
    stateImage_ = BundleImage::pixmap(imageName_);
    update();
}

void OptionButton::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.fillRect(rect(), background_);
    if (!backgroundImage_.isNull())
        painter.drawPixmap(0, 0, backgroundImage_);
    // The image is centred in the height: a button 44 high with an image 20 high draws it from 12
    // down.
    const int imageTop = (height() - stateImage_.height()) / 2;
    painter.drawPixmap(0, imageTop, stateImage_);
    painter.setPen(titleColor_);
    painter.setFont(font());
    const QRect titleRect = rect().adjusted(stateImage_.width(), 0, 0, 0);
    painter.drawText(titleRect, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, text());
}
