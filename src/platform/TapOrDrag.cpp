#include "platform/TapOrDrag.h"

#include "platform/FingerScrolling.h"

#include <QAbstractScrollArea>
#include <QApplication>
#include <QMouseEvent>
#include <QScopedValueRollback>
#include <QScrollerProperties>
#include <QTimerEvent>
#include <QWidget>
#include <QWindow>

#include <optional>

namespace {

QWidget* widgetOf(const QWindow* window) {
    const QList<QWidget*> tops = QApplication::topLevelWidgets();
    for (QWidget* top : tops)
        if (top->windowHandle() == window)
            return top;
    return nullptr;
}

// Qt lets every scroll area's viewport take touches.
bool takesTouches(const QWidget* widget) {
    const auto* area = qobject_cast<const QAbstractScrollArea*>(widget->parentWidget());
    return widget->testAttribute(Qt::WA_AcceptTouchEvents) && !(area && area->viewport() == widget);
}

// The enabled surfaces under the point, the innermost first. A part that takes touches itself (a
// map pans and pinches under the finger) keeps its drags from the surfaces around it.
QList<QPointer<QWidget>> surfacesAt(QWidget* top, const QPoint& point) {
    QList<QPointer<QWidget>> surfaces;
    QWidget* under = top->childAt(point);
    for (QWidget* widget = under ? under : top; widget; widget = widget->parentWidget()) {
        if (FingerScrolling::of(widget)) {
            if (widget->isEnabled())
                surfaces.append(widget);
        } else if (takesTouches(widget)) {
            break;
        }
    }
    return surfaces;
}

int holdMilliseconds(const QScroller* scroller) {
    return int(
        scroller->scrollerProperties().scrollMetric(QScrollerProperties::MousePressEventDelay).toReal() *
        1000);
}

} // namespace

TapOrDrag::TapOrDrag() : QObject(QCoreApplication::instance()) {
    clock_.start();
    QCoreApplication::instance()->installEventFilter(this);
}

void TapOrDrag::watch() {
    static QPointer<TapOrDrag> watching;
    if (!watching)
        watching = new TapOrDrag;
}

bool TapOrDrag::eventFilter(QObject* watched, QEvent* event) {
    if (replaying_ || !watched->isWindowType())
        return false;
    switch (event->type()) {
    case QEvent::MouseButtonPress:
        return press(static_cast<QWindow*>(watched), static_cast<QMouseEvent*>(event));
    case QEvent::MouseButtonDblClick:
        if (phase_ == Phase::Holding)
            hold(event);
        return phase_ == Phase::Holding || phase_ == Phase::Dragging;
    case QEvent::MouseMove:
        return move(static_cast<QMouseEvent*>(event));
    case QEvent::MouseButtonRelease:
        return release(static_cast<QMouseEvent*>(event));
    default:
        return false;
    }
}

bool TapOrDrag::press(QWindow* window, const QMouseEvent* event) {
    if (phase_ != Phase::Idle) {
        // Another button joins the left one.
        if (event->buttons() != event->button())
            return phase_ == Phase::Dragging;
        // The last press lost its release.
        reset();
    }
    QWidget* top = widgetOf(window);
    if (event->button() != Qt::LeftButton || !top)
        return false;
    surfaces_ = surfacesAt(top, event->position().toPoint());
    window_ = window;
    pressedAt_ = event->globalPosition();
    pressTime_ = clock_.elapsed();
    for (surface_ = 0; surface_ < surfaces_.size(); ++surface_) {
        switch (pressOn(surfaces_[surface_])) {
        case QScroller::Pressed:
            phase_ = Phase::Holding;
            hold(event);
            holdTimer_.start(holdMilliseconds(scroller()), this);
            return true;
        case QScroller::Dragging:
            // The press stops a glide, and does no more.
            phase_ = Phase::Dragging;
            return true;
        default:
            break;
        }
    }
    reset();
    return false;
}

QScroller::State TapOrDrag::pressOn(QWidget* surface) {
    QScroller* scroller = FingerScrolling::of(surface)->scroller();
    const bool gliding = scroller->state() == QScroller::Scrolling;
    scroller->handleInput(QScroller::InputPress, surface->mapFromGlobal(pressedAt_), pressTime_);
    // A glide slow enough lets the press through: it is then held as any other.
    if (gliding && scroller->state() == QScroller::Inactive)
        scroller->handleInput(QScroller::InputPress, surface->mapFromGlobal(pressedAt_), pressTime_);
    return scroller->state();
}

bool TapOrDrag::move(const QMouseEvent* event) {
    if (phase_ == Phase::Idle)
        return false;
    if (!scroller()) {
        if (phase_ == Phase::Holding)
            deliver();
        reset();
        return false;
    }
    input(QScroller::InputMove, event->globalPosition());
    if (phase_ == Phase::Dragging)
        return true;
    if (scroller()->state() == QScroller::Pressed) {
        if (phase_ != Phase::Holding)
            return false;
        hold(event);
        return true;
    }
    // The move tells a drag; the surface that takes it may be one further out.
    scroller()->stop();
    if (takeDrag(event)) {
        startDragging(event);
        return true;
    }
    if (phase_ == Phase::Holding)
        deliver();
    reset();
    return false;
}

// The innermost surface that scrolls along the drag and can follow it from where it stands takes
// it; when none can, the innermost that scrolls along it at all, which stays at its end.
bool TapOrDrag::takeDrag(const QMouseEvent* event) {
    const QPointF moved = event->globalPosition() - pressedAt_;
    std::optional<qsizetype> atItsEnd;
    for (qsizetype at = surface_; at < surfaces_.size(); ++at) {
        if (!dragsOn(at, event))
            continue;
        if (FingerScrolling::of(surfaces_[at])->follows(moved)) {
            surface_ = at;
            return true;
        }
        FingerScrolling::of(surfaces_[at])->scroller()->stop();
        if (!atItsEnd)
            atItsEnd = at;
    }
    if (!atItsEnd)
        return false;
    surface_ = *atItsEnd;
    return dragsOn(surface_, event);
}

bool TapOrDrag::dragsOn(qsizetype at, const QMouseEvent* event) {
    QWidget* surface = surfaces_[at];
    if (!surface || pressOn(surface) != QScroller::Pressed)
        return false;
    QScroller* scroller = FingerScrolling::of(surface)->scroller();
    scroller->handleInput(QScroller::InputMove, surface->mapFromGlobal(event->globalPosition()),
                          clock_.elapsed());
    if (scroller->state() == QScroller::Dragging)
        return true;
    scroller->stop();
    return false;
}

bool TapOrDrag::release(const QMouseEvent* event) {
    if (phase_ == Phase::Idle)
        return false;
    if (event->button() != Qt::LeftButton)
        return phase_ == Phase::Dragging;
    if (scroller())
        input(QScroller::InputRelease, event->globalPosition());
    const Phase was = phase_;
    if (was == Phase::Holding)
        deliver();
    reset();
    return was == Phase::Dragging;
}

void TapOrDrag::timerEvent(QTimerEvent* event) {
    if (event->timerId() != holdTimer_.timerId())
        return QObject::timerEvent(event);
    holdTimer_.stop();
    if (phase_ != Phase::Holding)
        return;
    phase_ = Phase::Pressed;
    deliver();
}

void TapOrDrag::input(QScroller::Input kind, const QPointF& globalPosition) {
    scroller()->handleInput(kind, surfaces_[surface_]->mapFromGlobal(globalPosition), clock_.elapsed());
}

// A control that already has the press feels it let go far outside itself: it does not act.
void TapOrDrag::startDragging(const QMouseEvent* event) {
    const Phase was = phase_;
    phase_ = Phase::Dragging;
    holdTimer_.stop();
    held_.clear();
    if (was != Phase::Pressed)
        return;
    const QPointF away(-QWIDGETSIZE_MAX, -QWIDGETSIZE_MAX);
    QMouseEvent letGo(QEvent::MouseButtonRelease, away, away, away, Qt::LeftButton, Qt::NoButton,
                      event->modifiers(), event->source(), event->pointingDevice());
    letGo.setTimestamp(event->timestamp());
    replay(&letGo);
}

void TapOrDrag::hold(const QEvent* event) {
    held_.emplace_back(event->clone());
}

void TapOrDrag::deliver() {
    holdTimer_.stop();
    const std::vector<std::unique_ptr<QEvent>> held = std::exchange(held_, {});
    for (const std::unique_ptr<QEvent>& event : held)
        replay(event.get());
}

void TapOrDrag::replay(QEvent* event) {
    if (!window_)
        return;
    const QScopedValueRollback<bool> replaying(replaying_, true);
    QCoreApplication::sendEvent(window_, event);
}

void TapOrDrag::reset() {
    // A sequence that lost its release leaves no scroller waiting for it; a glide goes on.
    if (QScroller* pressed = scroller(); pressed && pressed->state() == QScroller::Pressed)
        pressed->stop();
    phase_ = Phase::Idle;
    holdTimer_.stop();
    held_.clear();
    surfaces_.clear();
    surface_ = 0;
    window_ = nullptr;
}

QScroller* TapOrDrag::scroller() const {
    if (surface_ >= surfaces_.size() || !surfaces_[surface_])
        return nullptr;
    return FingerScrolling::of(surfaces_[surface_])->scroller();
}
