#include "controls/RichBox.h"

#include "controls/GridGeometry.h"
#include "controls/InputIcon.h"
#include "controls/InputKeyboard.h"
#include "controls/RichBoxTextView.h"
#include "core/Globe.h"
#include "pagelink/InputEntity.h"

#include <QFontMetricsF>
#include <QLabel>
#include <QPainter>
#include <QTextCursor>

namespace {

// The fitted width before the two points of a control without scan image.
qreal fitToScreen(qreal x, qreal width, qreal reserve, qreal screenWidth) {
    if (x + width >= screenWidth)
        return screenWidth - x - 2 * reserve - 2;
    if (x + width + reserve > screenWidth - reserve)
        return screenWidth - x - reserve;
    return width + reserve;
}

bool showsScanImage(const InputEntity& entity) {
    return entity.bar == 2 || entity.bar == 3;
}

} // namespace

RichBox::RichBox(QWidget* parent)
    : QWidget(parent), InputControl(nullptr), textView(new RichBoxTextView(this)),
      imageView(new QLabel(this)) {
    textView->setFrameShape(QFrame::NoFrame);
    textView->viewport()->setAutoFillBackground(false);
    textView->setLineWrapMode(QPlainTextEdit::WidgetWidth);
    imageView->hide();
    connectTextView();
}

QWidget& RichBox::editor() {
    return *textView;
}

void RichBox::connectTextView() {
    textView->filterEdit = [this](bool pasted, const RichBoxTextView::Edit& edit) {
        filteredEdit(pasted, edit);
    };
    textView->mayBeginEditing = [this] { return mayBeginEditing(); };
    textView->editingBegan = [this] { notifyEditingBegan(); };
    textView->editingEnded = [this] { notifyEditingEnded(); };
    textView->returnPressed = [this] { notifyReturn(); };
}

void RichBox::initWithInputEntity(std::shared_ptr<InputEntity> entity) {
    inputEntity = std::move(entity);
    scale_ = GridGeometry::sizeScale(inputEntity->size);
    layOut(iconReserve(*inputEntity));
    applyEntity();
}

void RichBox::reBuild() {
    if (inputEntity)
        layOut(0);
}

void RichBox::layOut(qreal reserve) {
    const Globe* globe = Globe::getInstall();
    const InputEntity& e = *inputEntity;
    const QPointF origin = GridGeometry::origin(e.point_x, e.adjustX, e.point_y, e.adjustY);
    const qreal fitted = fitToScreen(origin.x(), cellsFor(e) * globe->bitmap, reserve, globe->screenWidth);
    const bool scanImage = showsScanImage(e);
    const QRectF frame(origin, QSizeF(scanImage ? fitted : fitted + 2, globe->clospan_height * e.height));
    setGeometry(frame.toRect());
    if (scanImage) {
        const qreal side = globe->clospan_height * scale_;
        imageView->setPixmap(InputIcon::image(InputIcon::scanImage, side));
        imageView->resize(qRound(side), qRound(side));
    }
    imageView->setVisible(scanImage);
    placeParts();
}

void RichBox::placeParts() {
    const int side = imageView->isVisibleTo(this) ? imageView->width() : 0;
    imageView->move(width() - side, 0);
    textView->setGeometry(0, 0, width() - side, height());
}

void RichBox::applyEntity() {
    const InputEntity& e = *inputEntity;
    const QRectF frame(geometry());
    GridGeometry::raiseExtents(frame);
    textView->setFont(GridGeometry::font(Globe::getInstall()->fontSize * scale_));
    setTheDefaultBackgroundColor();
    setTheDefaultForegroundColor();
    setInputKeyBoard(e.format);
    setText(firstText(e));
    if (InputKeyboard::focusSuppressesKeyboard(e.focus))
        suppressSystemKeyboard();
    if (e.disable != 0)
        disableUse();
    setHidden(e.visible != 0);
    if (e.position == 0) {
        textView->document()->setDocumentMargin(0);
        setTopInset(0);
    } else {
        showPosition();
    }
}

void RichBox::showPosition() {
    const AlignmentCode code = GridGeometry::alignmentCode(inputEntity->position);
    QTextOption option = textView->document()->defaultTextOption();
    option.setAlignment(GridGeometry::horizontal(code.horizontal, Qt::AlignLeft));
    textView->document()->setDefaultTextOption(option);
    const QString shown = text();
    const qreal lineHeight = shown.isEmpty() ? 0 : QFontMetricsF(textView->font()).height();
    const qreal free = height() - lineHeight;
    setTopInset(code.vertical == 3 ? free / 2 : code.vertical == 2 ? free : 0);
}

void RichBox::setTopInset(qreal inset) {
    topInset_ = inset;
    textView->setTopInset(qRound(inset));
}

QString RichBox::text() const {
    return textView->toPlainText();
}

void RichBox::setText(const QString& text) {
    textView->setPlainText(text);
}

void RichBox::setTextColor(const QColor& color) {
    look_.text = color;
    applyLook();
}

bool RichBox::becomeFirstResponder() {
    textView->setFocus();
    return textView->hasFocus();
}

bool RichBox::resignFirstResponder() {
    textView->clearFocus();
    return !textView->hasFocus();
}

void RichBox::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    look_.paintBackground(painter, rect());
    look_.paintBorder(painter, rect());
}

void RichBox::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    placeParts();
}

QString RichBox::editedText() const {
    return textView->toPlainText();
}

int RichBox::editedCursor() const {
    return textView->textCursor().position();
}

void RichBox::restoreEditedText(const QString& text, int cursor) {
    textView->setPlainText(text);
    QTextCursor restored = textView->textCursor();
    restored.setPosition(std::min<int>(cursor, text.size()));
    textView->setTextCursor(restored);
}
