/*
 * Shows a busy box over its parent and blocks the parent's mouse input meanwhile. The constructor
 * builds the child widgets, stacks them and leaves the box hidden; geometry is set once a parent
 * is known, either there or on a later parent change. After that, show() and hide() switch
 * visibility and the parent's input together.
 */
#include "devices/LoadingView.h"

#include "controls/ActivityIndicatorView.h"

#include <QEvent>
#include <QGraphicsBlurEffect>
#include <QLabel>
#include <QPainterPath>

namespace {

constexpr int boxHeight = 50;
constexpr int cornerRadius = 8;
constexpr qreal blurRadius = 12.0;

} // namespace

LoadingView::LoadingView(const std::optional<QString>& text, QWidget* parent)
    : QWidget(parent), text_(text), blurView_(new QWidget(this)), vibrancyView_(new QWidget(this)),
      activityIndictor_(new ActivityIndicatorView(this)), label_(new QLabel(this)) {
    setObjectName(QStringLiteral("LoadingView"));
    activityIndictor_->setSpokeColour(Qt::white);
    // The light blur: a frosted panel whose edge is softened; the texts above it stay sharp.
    blurView_->setObjectName(QStringLiteral("loadingBlur"));
    blurView_->setStyleSheet(QStringLiteral("#loadingBlur { background: rgba(235, 235, 235, 225); }"));
    auto* blur = new QGraphicsBlurEffect(blurView_);
    blur->setBlurRadius(blurRadius);
    // An effect covers a widget and its children, so the spinner and label are siblings of
    // blurView_ rather than children.
    blurView_->setGraphicsEffect(blur);
    vibrancyView_->setAttribute(Qt::WA_TransparentForMouseEvents);
    setUp();
    // A parent passed to the constructor is set while the base class is being built, when the
    // event() override cannot run yet, so the layout is done here.
    if (parent)
        layoutInParent();
}

void LoadingView::setText(const std::optional<QString>& text) {
    text_ = text;
    label_->setText(text_.value_or(QString()));
}

void LoadingView::setUp() {
    vibrancyView_->raise();
    activityIndictor_->raise();
    label_->raise();
    activityIndictor_->startAnimating();
    // This also clears the mouse block on the parent, so a new box starts with the parent usable.
    hide();
}

// QWidget::show() and hide() are not virtual: a call through a QWidget pointer changes the
// visibility but leaves the parent's input as it was.
void LoadingView::show() {
    setParentTouches(false);
    QWidget::show();
    raise();
}

void LoadingView::hide() {
    setParentTouches(true);
    QWidget::hide();
}

// The attribute also covers the parent's children, this box included. It is set outright, without
// remembering an earlier value.
void LoadingView::setParentTouches(bool on) {
    if (parentWidget())
        parentWidget()->setAttribute(Qt::WA_TransparentForMouseEvents, !on);
}

bool LoadingView::event(QEvent* event) {
    const bool handled = QWidget::event(event);
    if (event->type() == QEvent::ParentChange && parentWidget())
        layoutInParent();
    return handled;
}

// The box is a third of the parent's width and sits 22 above the centre. A 390 x 844 parent gives
// w = 130 and y = 422 - 22 - 25 = 375, so the box is (130, 375, 130, 50) and the label 75 wide,
// starting at 45 to clear the spinner.
LoadingView::Layout LoadingView::layoutFor(const QSizeF& parent) {
    const qreal w = parent.width() / 3.0;
    const qreal y = parent.height() / 2.0 - navigationBarHeight / 2.0 - boxHeight / 2.0;
    return {QRectF((parent.width() - w) / 2.0, y, w, boxHeight), QRectF(45, 0, w - 55, boxHeight)};
}

void LoadingView::layoutInParent() {
    const Layout layout = layoutFor(parentWidget()->size());
    setGeometry(layout.box.toRect());
    blurView_->setGeometry(rect());
    vibrancyView_->setGeometry(rect());
    activityIndictor_->setGeometry(5, 5, 40, 40);
    QPainterPath rounded;
    rounded.addRoundedRect(QRectF(rect()), cornerRadius, cornerRadius);
    // The mask cuts the box and its children to the rounded shape, as the panel's own style has
    // square corners.
    setMask(QRegion(rounded.toFillPolygon().toPolygon()));
    label_->setText(text_.value_or(QString()));
    label_->setAlignment(Qt::AlignCenter);
    label_->setGeometry(layout.label.toRect());
    label_->setStyleSheet(QStringLiteral("color: black;"));
    QFont bold = label_->font();
    bold.setPixelSize(16);
    bold.setBold(true);
    label_->setFont(bold);
}
