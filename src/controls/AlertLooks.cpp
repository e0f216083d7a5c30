// The looks of the batch alerts over the common alert box.
#include "controls/CacheDilog.h"
#include "controls/DelayDialog.h"
#include "controls/GridGeometry.h"

#include <QLabel>
#include <QLayout>
#include <QPushButton>

namespace {

constexpr int cacheDialogTextSize = 18;
constexpr int cacheDialogTextDrop = 20;
constexpr int cacheDialogButtonHeight = 44;
constexpr int delayDialogHeight = 160;
constexpr int delayDialogTitleSize = 20;
constexpr int delayDialogTextSize = 16;

QList<QLabel*> labelsOf(QWidget* box) {
    return box->findChildren<QLabel*>(Qt::FindDirectChildrenOnly);
}

} // namespace

// The texts stand at the top, lowered by the drop, and the button right under them at the foot; its
// row, with the line over it, runs across the box as every alert's does. The box is as high as they
// take: a fixed height left an empty band under a short text.
void CacheDilog::layoutSubviews() {
    box()->layout()->setContentsMargins(0, 16 + cacheDialogTextDrop, 0, 0);
    for (QLabel* label : labelsOf(box())) {
        label->setFont(GridGeometry::font(cacheDialogTextSize));
        label->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    }
    for (QPushButton* button : box()->findChildren<QPushButton*>())
        button->setFixedHeight(cacheDialogButtonHeight);
    box()->setFixedHeight(box()->heightForWidth(box()->width()));
}

void DelayDialog::layoutSubviews() {
    box()->setFixedHeight(delayDialogHeight);
    const QList<QLabel*> labels = labelsOf(box());
    for (qsizetype i = 0; i < labels.size(); ++i)
        labels[i]->setFont(GridGeometry::font(i == 0 ? delayDialogTitleSize : delayDialogTextSize));
    for (QPushButton* button : box()->findChildren<QPushButton*>())
        button->hide();
}
