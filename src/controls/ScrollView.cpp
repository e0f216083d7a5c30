/*
 * Sizes the content widget and moves the scroll offset over it. Changes of the content size and of
 * the view both end in fitContent, which takes the largest of content size, viewport and
 * glideRoom_ in each direction. During a glide glideRoom_ holds the earlier content size, so that
 * the scroll range does not shrink and cut the offset before the animation has brought it back.
 * Finishing or stopping the glide clears that room.
 */
#include "controls/ScrollView.h"

#include "platform/FingerScrolling.h"

#include <QEasingCurve>
#include <QPalette>
#include <QScrollBar>
#include <QVariantAnimation>

#include <algorithm>

#include <cmath>

ScrollView::ScrollView(QWidget* parent) : QScrollArea(parent) {
    setFrameShape(QFrame::NoFrame);
    // The content is sized by fitContent alone; a resizable widget would be resized by QScrollArea
    // too.
    setWidgetResizable(false);
    setWidget(new QWidget());
    setBackground(Qt::transparent);
    FingerScrolling::enable(this);
}

void ScrollView::setContentSize(const QSizeF& size) {
    // A glide still running would go on moving the offset towards an end that no longer holds.
    stopGlide();
    contentSize_ = size;
    fitContent();
}

void ScrollView::glideToContentSize(const QSizeF& size, int milliseconds, const QEasingCurve& curve) {
    const QPoint from(horizontalScrollBar()->value(), verticalScrollBar()->value());
    const QSize room = contentView()->size();
    stopGlide();
    contentSize_ = size;
    const QSize fitted =
        QSize(static_cast<int>(std::ceil(size.width())), static_cast<int>(std::ceil(size.height())))
            .expandedTo(viewport()->size());
    // With a viewport 400 high and a content that shrinks from 1000 to 600, the last valid offset
    // is 200: an offset of 500 glides to 200, while one of 100 stays and needs no glide.
    const QPoint to(std::min(from.x(), std::max(0, fitted.width() - viewport()->width())),
                    std::min(from.y(), std::max(0, fitted.height() - viewport()->height())));
    if (to == from || milliseconds <= 0) {
        fitContent();
        return;
    }
    // Set after stopGlide, which clears it, and before fitContent, which needs it to keep the old
    // range.
    glideRoom_ = room;
    fitContent();
    auto* glide = new QVariantAnimation(this);
    glide->setStartValue(from);
    glide->setEndValue(to);
    glide->setDuration(milliseconds);
    glide->setEasingCurve(curve);
    connect(glide, &QVariantAnimation::valueChanged, this,
            [this](const QVariant& at) { scrollTo(at.toPoint()); });
    // The offset has reached the new end by now, so giving up the room shrinks the content without
    // a jump.
    connect(glide, &QVariantAnimation::finished, this, [this] {
        glide_ = nullptr;
        glideRoom_ = QSize();
        fitContent();
    });
    glide_ = glide;
    glide->start(QAbstractAnimation::DeleteWhenStopped);
}

QVariantAnimation* ScrollView::glide() const {
    return glide_;
}

// A glide that is cut short leaves the offset where it has come to.
void ScrollView::stopGlide() {
    if (!glide_)
        return;
    QVariantAnimation* glide = glide_;
    glide_ = nullptr;
    // Disconnected before the stop, so that neither a last step nor the finish acts on the view.
    // The stop also deletes the animation.
    glide->disconnect(this);
    glide->stop();
    glideRoom_ = QSize();
}

void ScrollView::scrollTo(const QPoint& offset) {
    horizontalScrollBar()->setValue(offset.x());
    verticalScrollBar()->setValue(offset.y());
}

void ScrollView::fitContent() {
    const QSize scrolled(static_cast<int>(std::ceil(contentSize_.width())),
                         static_cast<int>(std::ceil(contentSize_.height())));
    // Sizes are rounded up, so a content height of 100.2 gets 101 pixels and its last fraction can
    // still be reached.
    contentView()->resize(scrolled.expandedTo(viewport()->size()).expandedTo(glideRoom_));
}

void ScrollView::resizeEvent(QResizeEvent* event) {
    QScrollArea::resizeEvent(event);
    fitContent();
}

void ScrollView::setShowsScrollIndicators(bool shows) {
    // Bars that are off keep their range and value, so scrollTo works without visible indicators.
    const Qt::ScrollBarPolicy policy = shows ? Qt::ScrollBarAsNeeded : Qt::ScrollBarAlwaysOff;
    setHorizontalScrollBarPolicy(policy);
    setVerticalScrollBarPolicy(policy);
}

void ScrollView::setBackground(const QBrush& brush) {
    background_ = brush;
    QPalette palette = viewport()->palette();
    palette.setBrush(QPalette::Window, brush);
    viewport()->setPalette(palette);
    viewport()->setAutoFillBackground(brush.style() != Qt::NoBrush && brush != QBrush(Qt::transparent));
    // QScrollArea turns the filling on for the widget it is given; left on, it would cover the
    // viewport's background.
    contentView()->setAutoFillBackground(false);
    setAttribute(Qt::WA_TranslucentBackground);
}
