#include "controls/PageSlide.h"

#include "platform/TapOrDrag.h"

#include <QLabel>
#include <QParallelAnimationGroup>
#include <QPointer>
#include <QPropertyAnimation>
#include <QWidget>

namespace {

const char* const slideName = "pageSlide";

// A slide still running on the page ends at once, the page where it belongs and the picture gone:
// a new slide would stop it half way, leaving its picture standing over the page.
void finishRunning(QWidget* page) {
    for (auto* slide : page->findChildren<QAbstractAnimation*>(slideName, Qt::FindDirectChildrenOnly))
        if (slide->state() == QAbstractAnimation::Running)
            slide->setCurrentTime(slide->totalDuration());
}

// The picture of a page sliding out: what the finger sees of that page.
class SlidePicture : public QLabel {
public:
    SlidePicture(QWidget* page, QWidget* holder) : QLabel(holder), page(page) {}

    const QPointer<QWidget> page;
};

} // namespace

QWidget* PageSlide::pageUnder(QWidget* pressed) {
    const auto* picture = dynamic_cast<const SlidePicture*>(pressed);
    return picture ? picture->page.data() : pressed;
}

void PageSlide::start(QWidget* page, bool fromRight) {
    QWidget* holder = page ? page->parentWidget() : nullptr;
    if (!holder || !page->isVisible())
        return;
    finishRunning(page);
    const QRect frame = page->geometry();
    const int shift = fromRight ? frame.width() : -frame.width();
    auto* picture = new SlidePicture(page, holder);
    picture->setPixmap(page->grab());
    picture->setGeometry(frame);
    picture->show();
    picture->raise();
    auto* slide = new QParallelAnimationGroup(page);
    slide->setObjectName(QLatin1String(slideName));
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
    QObject::connect(slide, &QObject::destroyed, picture, &QObject::deleteLater);
    QObject::connect(slide, &QAbstractAnimation::finished, page, [page, picture = QPointer(picture), slide] {
        TapOrDrag::setMoving(page, false);
        if (picture)
            picture->hide();
        slide->deleteLater();
    });
    slide->start();
}
