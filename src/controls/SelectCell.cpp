/*
 * Tells a tap on a list row from a drag by how far the pointer is from the place of the press when
 * it is let go.
 */
#include "controls/SelectCell.h"

#include <QMouseEvent>

namespace {

constexpr int tapSlop = 10;

} // namespace

// The page controller places the parts on the row's grid.
SelectCell::SelectCell(QWidget* parent) : QWidget(parent) {
    leftImage = new QLabel(this);
    valueLabel = new QLabel(this);
    ent = new QPushButton(this);
    ent->setFlat(true);
    ent->setStyleSheet(QStringLiteral("background: transparent; border: none;"));
}

void SelectCell::setRowWidth(int width) {
    // Taken before the resize, since width() answers the new width after it: from 320 to 400, ent
    // moves 80 to the right.
    const int grown = width - this->width();
    setFixedWidth(width);
    ent->move(ent->x() + grown, ent->y());
}

void SelectCell::mousePressEvent(QMouseEvent* event) {
    pressedAt_ = event->globalPosition().toPoint();
    event->accept();
}

void SelectCell::mouseReleaseEvent(QMouseEvent* event) {
    if ((event->globalPosition().toPoint() - pressedAt_).manhattanLength() <= tapSlop)
        emit tapped();
}
