#include "controls/GridCell.h"

#include <QScrollArea>

GridCell::GridCell(QWidget* parent) : QWidget(parent) {
    scrollView = new QScrollArea(this);
    scrollView->setFrameShape(QFrame::NoFrame);
    scrollView->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scrollView->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scrollView->setStyleSheet(QStringLiteral("background: white;"));
}

void GridCell::resizeEvent(QResizeEvent*) {
    scrollView->setGeometry(rect());
}
