/*
 * Builds one row's field and delete button from the width and tag the view has at that moment.
 * Both must therefore be set before setView(), which makes new children on each call.
 */
#include "controls/ColorCodeView.h"

ColorCodeView::ColorCodeView(QWidget* parent) : QWidget(parent) {}

void ColorCodeView::setView() {
    const qreal w = width();
    QRectF field(5, 4, 2 * w / 3, 45);
    // At width 160 the field ends near 96, left of the button at 98; the wide formula would reach
    // 112.
    if (w <= 160)
        field = QRectF(2, 4, 2 * w / 3 - 13, 45);
    codeStringField = new QLineEdit(this);
    codeStringField->setGeometry(field.toRect());
    codeStringField->setReadOnly(true);
    codeStringField->setFocusPolicy(Qt::NoFocus);
    // Together with the missing focus, this lets touches pass through the field to the row.
    codeStringField->setAttribute(Qt::WA_TransparentForMouseEvents);
    codeStringField->setStyleSheet(QStringLiteral(
        "QLineEdit { background: transparent; border: 1px solid #b4b4b4; border-radius: 5px; }"));

    deleteCodeViewButton = new QPushButton(QStringLiteral("删除"), this);
    deleteCodeViewButton->setGeometry(QRectF(w - 62, field.y() + 2, 60, 40).toRect());
    deleteCodeViewButton->setProperty("tag", tag_);
    deleteCodeViewButton->setStyleSheet(
        QStringLiteral("QPushButton { color: black; border-radius: 15px; border-image: "
                       "url(:/images/colorCode_buttonDefault.png); }"
                       "QPushButton:pressed { border-image: url(:/images/colorCode_buttonSelect.png); }"));
    codeStringField->show();
    deleteCodeViewButton->show();
}
