#include "platform/FingerScrolling.h"

#include "platform/TapOrDrag.h"

#include <QAbstractScrollArea>
#include <QScrollBar>
#include <QScrollEvent>
#include <QScrollPrepareEvent>
#include <QScroller>
#include <QScrollerProperties>

#include <cmath>

namespace {

const char* const scrollingName = "FingerScrolling";

// How far a bar moves, in its own steps; nothing while it is switched off.
int reach(const QScrollBar* bar) {
    return bar->isEnabled() ? bar->maximum() - bar->minimum() : 0;
}

qreal pixelsPerStep(const QScrollBar* bar, int viewportExtent) {
    return bar->pageStep() > 0 ? qreal(viewportExtent) / bar->pageStep() : 1.0;
}

} // namespace

FingerScrolling::FingerScrolling(QAbstractScrollArea* area) : QObject(area->viewport()), area_(area) {
    setObjectName(QLatin1String(scrollingName));
}

void FingerScrolling::enable(QAbstractScrollArea* area) {
    QWidget* viewport = area->viewport();
    if (of(viewport))
        return;
    QScrollerProperties properties = QScroller::scroller(viewport)->scrollerProperties();
    const QVariant noBounce = QVariant::fromValue(QScrollerProperties::OvershootAlwaysOff);
    properties.setScrollMetric(QScrollerProperties::HorizontalOvershootPolicy, noBounce);
    properties.setScrollMetric(QScrollerProperties::VerticalOvershootPolicy, noBounce);
    QScroller::scroller(viewport)->setScrollerProperties(properties);
    // Qt gives the focus to a scroll area that a touch begins on when its viewport takes touches. A
    // finger comes to the surface as the mouse instead, whose press TapOrDrag holds back.
    viewport->setAttribute(Qt::WA_AcceptTouchEvents, false);
    viewport->installEventFilter(new FingerScrolling(area));
    TapOrDrag::watch();
}

FingerScrolling* FingerScrolling::of(const QWidget* viewport) {
    return viewport ? viewport->findChild<FingerScrolling*>(QLatin1String(scrollingName),
                                                            Qt::FindDirectChildrenOnly)
                    : nullptr;
}

QScroller* FingerScrolling::scroller() const {
    return QScroller::scroller(area_->viewport());
}

bool FingerScrolling::follows(QPointF fingerMove) const {
    // As the scroller tells the way: across unless more down than across.
    const bool across = !(std::abs(fingerMove.x()) < std::abs(fingerMove.y()));
    const QScrollBar* bar = across ? area_->horizontalScrollBar() : area_->verticalScrollBar();
    // A finger moved up brings up what lies below: the bar moves on toward its maximum.
    const qreal toward = across ? fingerMove.x() : fingerMove.y();
    return bar->isEnabled() && (toward < 0 ? bar->value() < bar->maximum() : bar->value() > bar->minimum());
}

bool FingerScrolling::scrollsDown() const {
    return area_->verticalScrollBar()->isEnabled();
}

// Installed on the viewport alone; the area may be on its way out when other events come.
bool FingerScrolling::eventFilter(QObject* /*watched*/, QEvent* event) {
    if (event->type() == QEvent::ScrollPrepare) {
        prepare(static_cast<QScrollPrepareEvent*>(event));
        return true;
    }
    if (event->type() == QEvent::Scroll) {
        scroll(static_cast<QScrollEvent*>(event));
        return true;
    }
    return false;
}

QPointF FingerScrolling::stepPixels() const {
    const QSize viewport = area_->viewport()->size();
    return {pixelsPerStep(area_->horizontalScrollBar(), viewport.width()),
            pixelsPerStep(area_->verticalScrollBar(), viewport.height())};
}

void FingerScrolling::prepare(QScrollPrepareEvent* event) const {
    const QScrollBar* across = area_->horizontalScrollBar();
    const QScrollBar* down = area_->verticalScrollBar();
    const QPointF step = stepPixels();
    event->setViewportSize(QSizeF(area_->viewport()->size()));
    event->setContentPosRange(QRectF(0, 0, reach(across) * step.x(), reach(down) * step.y()));
    event->setContentPos(QPointF((across->value() - across->minimum()) * step.x(),
                                 (down->value() - down->minimum()) * step.y()));
    event->accept();
}

void FingerScrolling::scroll(const QScrollEvent* event) const {
    const QPointF step = stepPixels();
    const QPointF at = event->contentPos();
    QScrollBar* across = area_->horizontalScrollBar();
    QScrollBar* down = area_->verticalScrollBar();
    if (across->isEnabled())
        across->setValue(across->minimum() + int(std::lround(at.x() / step.x())));
    if (down->isEnabled())
        down->setValue(down->minimum() + int(std::lround(at.y() / step.y())));
}
