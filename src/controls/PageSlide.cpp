#include "controls/PageSlide.h"

#include "platform/TapOrDrag.h"

#include <QLabel>
#include <QParallelAnimationGroup>
#include <QPropertyAnimation>
#include <QWidget>

void PageSlide::start(QWidget* page, bool fromRight) {
    QWidget* holder = page ? page->parentWidget() : nullptr;
    if (!holder || !page->isVisible())
        return;
    const QRect frame = page->geometry();
    const int shift = fromRight ? frame.width() : -frame.width();
    auto* picture = new QLabel(holder);
    picture->setPixmap(page->grab());
    picture->setGeometry(frame);
    picture->show();
    picture->raise();
    auto* slide = new QParallelAnimationGroup(picture);
    auto* out = new QPropertyAnimation(picture, "pos", slide);
    out->setDuration(milliseconds);
    out->setStartValue(frame.topLeft());
    out->setEndValue(frame.topLeft() - QPoint(shift, 0));
    auto* in = new QPropertyAnimation(page, "pos", slide);
    in->setDuration(milliseconds);
    in->setStartValue(frame.topLeft() + QPoint(shift, 0));
    in->setEndValue(frame.topLeft());
    // A finger that lands on the page while it slides would take whatever control passes under it.
    TapOrDrag::setMoving(page, true);
    QObject::connect(slide, &QObject::destroyed, page, [page] { TapOrDrag::setMoving(page, false); });
    QObject::connect(slide, &QAbstractAnimation::finished, picture, &QObject::deleteLater);
    slide->start();
}
