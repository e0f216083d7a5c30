#include "controls/SelectCell.h"

#include <QHBoxLayout>

SelectCell::SelectCell(QWidget* parent) : QWidget(parent) {
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(4, 0, 4, 0);
    leftImage = new QLabel(this);
    leftImage->setFixedWidth(20);
    valueLabel = new QLabel(this);
    ent = new QPushButton(this);
    ent->setFlat(true);
    row->addWidget(leftImage);
    row->addWidget(valueLabel, 1);
    row->addWidget(ent);
}
