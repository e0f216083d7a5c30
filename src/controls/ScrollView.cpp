#include "controls/ScrollView.h"

#include <QPalette>

#include <cmath>

ScrollView::ScrollView(QWidget* parent) : QScrollArea(parent) {
    setFrameShape(QFrame::NoFrame);
    setWidgetResizable(false);
    setWidget(new QWidget());
    setBackground(Qt::transparent);
}

void ScrollView::setContentSize(const QSizeF& size) {
    contentSize_ = size;
    fitContent();
}

void ScrollView::fitContent() {
    const QSize scrolled(static_cast<int>(std::ceil(contentSize_.width())),
                         static_cast<int>(std::ceil(contentSize_.height())));
    contentView()->resize(scrolled.expandedTo(viewport()->size()));
}

void ScrollView::resizeEvent(QResizeEvent* event) {
    QScrollArea::resizeEvent(event);
    fitContent();
}

void ScrollView::setShowsScrollIndicators(bool shows) {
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
    contentView()->setAutoFillBackground(false);
    setAttribute(Qt::WA_TranslucentBackground);
}
