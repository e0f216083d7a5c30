#include "controls/GridCell.h"

#include <QApplication>
#include <QResizeEvent>

GridCell::GridCell(QWidget* parent) : QWidget(parent) {
    setAutoFillBackground(true);
    setBackground(Qt::white);
}

void GridCell::setContent(QWidget* content) {
    if (content_ == content)
        return;
    delete content_.data();
    content_ = content;
    content->setParent(this);
    content->setGeometry(rect());
    content->show();
}

void GridCell::resizeEvent(QResizeEvent* event) {
    if (content_)
        content_->resize(event->size());
    QWidget::resizeEvent(event);
}

// A palette rather than a style sheet: a sheet per item makes every widget below it restyle on each
// reparenting.
void GridCell::setBackground(const QColor& colour) {
    QPalette look = palette();
    look.setColor(QPalette::Window, colour);
    look.setColor(QPalette::Base, colour);
    look.setColor(QPalette::WindowText, QApplication::palette().color(QPalette::WindowText));
    setPalette(look);
}
