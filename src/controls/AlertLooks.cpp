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
constexpr int cacheDialogButtonHeight = 44;
constexpr int delayDialogHeight = 160;
constexpr int delayDialogTitleSize = 20;
constexpr int delayDialogTextSize = 16;

QList<QLabel*> labelsOf(QWidget* box) {
    return box->findChildren<QLabel*>(Qt::FindDirectChildrenOnly);
}

} // namespace

// The texts stand at the top, lowered by the drop, and the button at the foot; its row, with the
// line over it, runs across the box as every alert's does.
void CacheDilog::layoutSubviews() {
    box()->setFixedHeight(cacheDialogHeight);
    box()->layout()->setContentsMargins(0, 16 + cacheDialogTextDrop, 0, 0);
    for (QLabel* label : labelsOf(box())) {
        label->setFont(GridGeometry::font(cacheDialogTextSize));
        label->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    }
    for (QPushButton* button : box()->findChildren<QPushButton*>())
        button->setFixedHeight(cacheDialogButtonHeight);
}

void DelayDialog::layoutSubviews() {
    box()->setFixedHeight(delayDialogHeight);
    const QList<QLabel*> labels = labelsOf(box());
    for (qsizetype i = 0; i < labels.size(); ++i)
        labels[i]->setFont(GridGeometry::font(i == 0 ? delayDialogTitleSize : delayDialogTextSize));
    for (QPushButton* button : box()->findChildren<QPushButton*>())
        button->hide();
}
