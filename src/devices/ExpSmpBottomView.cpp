/*
 * Builds a dark panel with a read-only field above two buttons and hands the three widgets out
 * through public pointers; connecting the buttons and filling the field is left to the owner.
 */
#include "devices/ExpSmpBottomView.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

ExpSmpBottomView::ExpSmpBottomView(QWidget* parent) : QWidget(parent) {
    QPalette dark = palette();
    dark.setColor(QPalette::Window, QColor(0x20, 0x20, 0x20));
    dark.setColor(QPalette::WindowText, Qt::white);
    setPalette(dark);
    // Without this a child widget does not paint its palette's Window colour.
    setAutoFillBackground(true);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(16, 12, 16, 12);
    column->addWidget(new QLabel(QStringLiteral("EPC"), this));
    auto* field = new QLineEdit(this);
    field->setReadOnly(true);
    column->addWidget(field);
    auto* buttons = new QHBoxLayout();
    auto* start = new QPushButton(QStringLiteral("Start"), this);
    auto* stop = new QPushButton(QStringLiteral("Stop"), this);
    for (QPushButton* button : {start, stop}) {
        button->setMinimumHeight(44);
        buttons->addWidget(button);
    }
    column->addLayout(buttons);
    column->addStretch();
    // The panel owns the widgets as their parent; these pointers only watch them.
    EPC_TextField = field;
    Start_Btn = start;
    Stop_Btn = stop;
}
