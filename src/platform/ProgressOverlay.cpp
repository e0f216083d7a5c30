/*
 * Covers a view with a child widget that shows a dark box holding a label or a custom widget. The
 * static calls create an overlay on a view and later find it again among the view's children, so
 * the caller need not keep the pointer. Changes of content, offset or view size all end in
 * placeBox(). An animated hide runs its last step only when the fade has finished.
 */
#include "platform/ProgressOverlay.h"

#include "core/Logging.h"
#include "platform/CoveredKeys.h"

#include <QEvent>
#include <QGraphicsOpacityEffect>
#include <QLabel>
#include <QPropertyAnimation>
#include <QTimer>
#include <QVBoxLayout>

namespace {

constexpr int fadeMilliseconds = 300;

} // namespace

ProgressOverlay::ProgressOverlay(QWidget* view)
    : QWidget(view), box_(new QWidget(this)), boxLayout_(new QVBoxLayout(box_)), label_(new QLabel(box_)) {
    setObjectName(QStringLiteral("ProgressOverlay"));
    // Mouse events the overlay does not handle stop here instead of passing to the view it covers.
    setAttribute(Qt::WA_NoMousePropagation);
    box_->setObjectName(QStringLiteral("ProgressOverlayBox"));
    box_->setAttribute(Qt::WA_StyledBackground);
    box_->setStyleSheet(
        QStringLiteral("#ProgressOverlayBox { background: rgba(0, 0, 0, 204); border-radius: 8px; }"
                       "QLabel { color: white; }"));
    boxLayout_->setContentsMargins(14, 14, 14, 14);
    label_->setAlignment(Qt::AlignCenter);
    boxLayout_->addWidget(label_);
    setGeometry(view->rect());
    view->installEventFilter(this);
    CoveredKeys::add(this);
}

ProgressOverlay* ProgressOverlay::showHUDAddedTo(QWidget* view, bool animated) {
    if (!view)
        return nullptr;
    auto* overlay = new ProgressOverlay(view);
    overlay->placeBox();
    // A fading-in overlay starts clear, so it paints nothing before the fade's first visible step:
    // the request it announces is not held up by a repaint of the page below.
    overlay->setUpdatesEnabled(!animated);
    overlay->show();
    overlay->raise();
    if (animated)
        overlay->fade(0.0, 1.0, {});
    return overlay;
}

bool ProgressOverlay::hideHUDForView(QWidget* view, bool animated) {
    if (!view)
        return false;
    const auto overlays = view->findChildren<ProgressOverlay*>(Qt::FindDirectChildrenOnly);
    // Walked from the end, as raise() moves a widget last among its siblings: the topmost visible
    // overlay goes, and one call hides just one.
    for (auto it = overlays.crbegin(); it != overlays.crend(); ++it) {
        if ((*it)->isVisible()) {
            (*it)->setRemoveFromSuperViewOnHide(true);
            (*it)->hide(animated);
            return true;
        }
    }
    return false;
}

void ProgressOverlay::setLabelText(const QString& text) {
    label_->setText(text);
    placeBox();
}

void ProgressOverlay::setCustomView(QWidget* view) {
    if (customView_)
        customView_->deleteLater();
    // The overlay owns the custom widget, as the layout makes it a child of the box. Null brings
    // the label back.
    customView_ = view;
    label_->setVisible(view == nullptr);
    if (view) {
        boxLayout_->addWidget(view);
        view->show();
    }
    placeBox();
}

void ProgressOverlay::setYOffset(int offset) {
    yOffset_ = offset;
    placeBox();
}

void ProgressOverlay::setRemoveFromSuperViewOnHide(bool remove) {
    removeOnHide_ = remove;
}

void ProgressOverlay::hide(bool animated) {
    // Deletion is deferred because this can run inside the finished signal of an animation that is
    // the overlay's own child.
    auto finish = [this] {
        QWidget::hide();
        if (removeOnHide_)
            deleteLater();
    };
    if (animated)
        fade(1.0, 0.0, finish);
    else
        finish();
}

void ProgressOverlay::hideAfterDelay(bool animated, int milliseconds) {
    // With the overlay as context, the timer does nothing if the overlay is destroyed first.
    QTimer::singleShot(milliseconds, this, [this, animated] { hide(animated); });
}

bool ProgressOverlay::eventFilter(QObject* watched, QEvent* event) {
    if (watched == parentWidget() && event->type() == QEvent::Resize) {
        setGeometry(parentWidget()->rect());
        placeBox();
    }
    return QWidget::eventFilter(watched, event);
}

void ProgressOverlay::placeBox() {
    // The size comes first, since centring depends on it. In a 400 by 600 view the centre is (199,
    // 299), so an offset of -50 aims the box at (199, 249).
    box_->adjustSize();
    QRect frame = box_->geometry();
    frame.moveCenter(rect().center() + QPoint(0, yOffset_));
    box_->setGeometry(frame);
}

// Only the box shows, so only the box fades: a step repaints the box, not the whole view below.
void ProgressOverlay::fade(double from, double to, std::function<void()> done) {
    // The box takes ownership of the effect, and installing it deletes the one before.
    auto* effect = new QGraphicsOpacityEffect(box_);
    box_->setGraphicsEffect(effect);
    auto* animation = new QPropertyAnimation(effect, "opacity", this);
    animation->setDuration(fadeMilliseconds);
    animation->setStartValue(from);
    animation->setEndValue(to);
    connect(animation, &QVariantAnimation::valueChanged, this, [this](const QVariant& opacity) {
        // The start value 0 leaves painting off; the first value above it, such as 0.1 after 30
        // ms, turns it on. A fade out finds it on already.
        if (!updatesEnabled() && opacity.toDouble() > 0)
            setUpdatesEnabled(true);
    });
    connect(animation, &QPropertyAnimation::finished, this, [this, done = std::move(done)] {
        // Without the effect the box would paint at full strength again, so after a fade out
        // done() hides the overlay in this same call, before a repaint can come between.
        box_->setGraphicsEffect(nullptr);
        if (done)
            done();
    });
    animation->start(QAbstractAnimation::DeleteWhenStopped);
}
