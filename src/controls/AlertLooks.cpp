// The looks of the batch alerts over the common alert box.
#include "controls/CacheDilog.h"
#include "controls/DelayDialog.h"
#include "controls/GridGeometry.h"

#include <QLabel>
#include <QLayout>
#include <QPushButton>

namespace {

constexpr int cacheDialogHeight = 200;
constexpr int cacheDialogTextSize = 18;
constexpr int cacheDialogTextDrop = 20;
constexpr QSize cacheDialogButton{130, 44};
constexpr int delayDialogHeight = 160;
constexpr int delayDialogTitleSize = 20;
constexpr int delayDialogTextSize = 16;

QList<QLabel*> labelsOf(QWidget* box) {
    return box->findChildren<QLabel*>(Qt::FindDirectChildrenOnly);
}

} // namespace

void CacheDilog::layoutSubviews() {
    box()->setFixedHeight(cacheDialogHeight);
    box()->layout()->setContentsMargins(0, 16 + cacheDialogTextDrop, 0, 0);
    for (QLabel* label : labelsOf(box()))
        label->setFont(GridGeometry::font(cacheDialogTextSize));
    const QList<QLayout*> columns = box()->layout()->findChildren<QLayout*>();
    for (QPushButton* button : box()->findChildren<QPushButton*>()) {
        button->setFixedSize(cacheDialogButton);
        for (QLayout* column : columns)
            column->setAlignment(button, Qt::AlignHCenter);
    }
}

void DelayDialog::layoutSubviews() {
    box()->setFixedHeight(delayDialogHeight);
    const QList<QLabel*> labels = labelsOf(box());
    for (qsizetype i = 0; i < labels.size(); ++i)
        labels[i]->setFont(GridGeometry::font(i == 0 ? delayDialogTitleSize : delayDialogTextSize));
    for (QPushButton* button : box()->findChildren<QPushButton*>())
        button->hide();
}
