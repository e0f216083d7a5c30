#include "platform/TapOrDrag.h"

#include "platform/FingerScrolling.h"

#include <QAbstractItemView>
#include <QAbstractScrollArea>
#include <QAbstractSpinBox>
#include <QApplication>
#include <QLineEdit>
#include <QLineF>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QScopedValueRollback>
#include <QScreen>
#include <QScrollArea>
#include <QScrollerProperties>
#include <QTextEdit>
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

// How far a press moves before it is a drag, as the scroller counts it.
qreal startPixels(const QScroller* scroller, const QWindow* window) {
    constexpr qreal metresPerInch = 0.0254;
    const qreal metres =
        scroller->scrollerProperties().scrollMetric(QScrollerProperties::DragStartDistance).toReal();
    const qreal dotsPerInch = window && window->screen() ? window->screen()->physicalDotsPerInch() : 96;
    return metres / metresPerInch * dotsPerInch;
}

// Where a control that had the press feels it let go: far outside itself, so that it does not act.
const QPointF farAway(-QWIDGETSIZE_MAX, -QWIDGETSIZE_MAX);

// Whether the widget is a surface itself, not a control on it: the viewport of a scroll area or the
// content it scrolls. An item view's viewport holds its rows.
bool onBareSurface(const QWidget* widget) {
    for (const QWidget* viewport : {widget, static_cast<const QWidget*>(widget->parentWidget())}) {
        if (!viewport || !FingerScrolling::of(viewport))
            continue;
        const QWidget* area = viewport->parentWidget();
        if (qobject_cast<const QAbstractItemView*>(area))
            return false;
        const auto* scrollArea = qobject_cast<const QScrollArea*>(area);
        return viewport == widget || (scrollArea && scrollArea->widget() == widget);
    }
    return false;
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

bool TapOrDrag::inTextEditor(const QWidget* widget) {
    for (const QWidget* w = widget; w; w = w->parentWidget())
        if (qobject_cast<const QLineEdit*>(w) || qobject_cast<const QTextEdit*>(w) ||
            qobject_cast<const QPlainTextEdit*>(w) || qobject_cast<const QAbstractSpinBox*>(w))
            return true;
    return false;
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
    case QEvent::MouseButtonDblClick: {
        const bool holding = phase_ == Phase::Holding || phase_ == Phase::HoldingStill;
        if (holding)
            hold(event);
        return holding || phase_ == Phase::Dragging;
    }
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
            return startHolding(Phase::Holding, event);
        case QScroller::Dragging:
            // The press stops a glide, and does no more.
            phase_ = Phase::Dragging;
            return true;
        default:
            break;
        }
    }
    // Where all fits, the innermost surface that would scroll down holds the press all the same.
    for (surface_ = 0; surface_ < surfaces_.size(); ++surface_)
        if (surfaces_[surface_] && FingerScrolling::of(surfaces_[surface_])->scrollsDown())
            return startHolding(Phase::HoldingStill, event);
    reset();
    return false;
}

bool TapOrDrag::startHolding(Phase phase, const QMouseEvent* event) {
    phase_ = phase;
    hold(event);
    holdTimer_.start(holdMilliseconds(scroller()), this);
    return true;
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
    if (phase_ == Phase::Idle || phase_ == Phase::LettingGo)
        return false;
    if (phase_ == Phase::HoldingStill)
        return moveStill(event);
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
        return passDrag();
    reset();
    return false;
}

bool TapOrDrag::moveStill(const QMouseEvent* event) {
    if (!scroller()) {
        deliver();
        reset();
        return false;
    }
    if (QLineF(pressedAt_, event->globalPosition()).length() < startPixels(scroller(), window_)) {
        hold(event);
        return true;
    }
    return passDrag();
}

bool TapOrDrag::passDrag() {
    deliverDrag();
    if (phase_ != Phase::LettingGo)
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
    if (phase_ == Phase::LettingGo) {
        if (event->button() != Qt::LeftButton)
            return false;
        letGo(event);
        reset();
        return true;
    }
    if (event->button() != Qt::LeftButton)
        return phase_ == Phase::Dragging;
    if (scroller())
        input(QScroller::InputRelease, event->globalPosition());
    const Phase was = phase_;
    if (was == Phase::Holding || was == Phase::HoldingStill)
        deliver();
    reset();
    return was == Phase::Dragging;
}

void TapOrDrag::timerEvent(QTimerEvent* event) {
    if (event->timerId() != holdTimer_.timerId())
        return QObject::timerEvent(event);
    holdTimer_.stop();
    if (phase_ != Phase::Holding && phase_ != Phase::HoldingStill)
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
    letGo(event);
}

void TapOrDrag::letGo(const QMouseEvent* event) {
    QMouseEvent away(QEvent::MouseButtonRelease, farAway, farAway, farAway, Qt::LeftButton, Qt::NoButton,
                     event->modifiers(), event->source(), event->pointingDevice());
    away.setTimestamp(event->timestamp());
    replay(&away);
}

bool TapOrDrag::isLetGo(const QMouseEvent* event) {
    return event->type() == QEvent::MouseButtonRelease && event->globalPosition() == farAway;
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

// An editor keeps the focus of its drag: a drag across it selects its text.
void TapOrDrag::deliverDrag() {
    QWidget* top = window_ ? widgetOf(window_) : nullptr;
    QWidget* pressed = top ? top->childAt(top->mapFromGlobal(pressedAt_.toPoint())) : nullptr;
    if (!pressed || inTextEditor(pressed)) {
        deliver();
        return;
    }
    std::vector<std::pair<QPointer<QWidget>, Qt::FocusPolicy>> policies;
    for (QWidget* widget = pressed; widget && widget != top; widget = widget->parentWidget()) {
        policies.emplace_back(widget, widget->focusPolicy());
        widget->setFocusPolicy(Qt::NoFocus);
    }
    deliver();
    for (const auto& [widget, policy] : policies)
        if (widget)
            widget->setFocusPolicy(policy);
    if (!onBareSurface(pressed))
        phase_ = Phase::LettingGo;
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
