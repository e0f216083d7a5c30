#include "platform/TapOrDrag.h"

#include "core/Logging.h"
#include "platform/FingerScrolling.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAbstractScrollArea>
#include <QAbstractSpinBox>
#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QLineF>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QScopedValueRollback>
#include <QScreen>
#include <QScrollArea>
#include <QTextEdit>
#include <QThread>
#include <QTimerEvent>
#include <QWidget>
#include <QWindow>

#include <optional>

namespace {

// Longer than a few of the scroller's frames: a lift waits for the next one, and no longer where
// nothing is left to draw.
constexpr int liftWaitMilliseconds = 100;

const char* const followsFingerName = "tapOrDragFollowsFinger";
const char* const takesLongPressName = "tapOrDragTakesLongPress";
const char* const movingName = "tapOrDragMoving";
const char* const pageName = "tapOrDragPage";
// Set while a press that gives no focus is handed on.
bool handingOnFocuslessPress = false;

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

bool inTextEditor(const QWidget* widget) {
    for (const QWidget* w = widget; w; w = w->parentWidget())
        if (qobject_cast<const QLineEdit*>(w) || qobject_cast<const QTextEdit*>(w) ||
            qobject_cast<const QPlainTextEdit*>(w) || qobject_cast<const QAbstractSpinBox*>(w))
            return true;
    return false;
}

// Where a control that had the press feels it let go: far outside itself, so that it does not act.
const QPointF farAway(-QWIDGETSIZE_MAX, -QWIDGETSIZE_MAX);

// Whether the widget is a surface itself, not a control on it: the viewport of a scroll area or the
// content it scrolls. An item view's viewport holds its rows, a text view's its text.
bool onBareSurface(const QWidget* widget) {
    if (!widget || inTextEditor(widget))
        return false;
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

// Whether a finger resting on the widget presses it: it is, or lies in, a button or a control that
// takes long presses on the surface under it.
bool takesLongPress(const QWidget* widget) {
    for (const QWidget* w = widget; w && !w->isWindow() && !FingerScrolling::of(w); w = w->parentWidget())
        if (qobject_cast<const QAbstractButton*>(w) || w->property(takesLongPressName).toBool())
            return true;
    return false;
}

// The focus a press gives, as the toolkit gives it: to the first enabled widget up from the one
// pressed that takes the focus by a click, unless one on the way has it already.
void focusAsAPress(QWidget* pressed) {
    for (QWidget* widget = pressed; widget; widget = widget->parentWidget()) {
        if (widget->isEnabled() && (widget->focusPolicy() & Qt::ClickFocus) == Qt::ClickFocus) {
            widget->setFocus(Qt::MouseFocusReason);
            return;
        }
        const QWidget* proxy = widget->focusProxy() ? widget->focusProxy() : widget;
        if (widget->isWindow() || proxy->hasFocus())
            return;
    }
}

int holdMilliseconds(const QScrollerProperties& properties) {
    return int(properties.scrollMetric(QScrollerProperties::MousePressEventDelay).toReal() * 1000);
}

// The tap that the event lifts acted, at the lift's time and place.
void tapActs(SecondTap& taps, const QMouseEvent* lift) {
    taps.tapActs(lift->pointingDevice(), lift->timestamp(), lift->globalPosition().toPoint());
}

QPointer<TapOrDrag>& watching() {
    static QPointer<TapOrDrag> watcher;
    return watcher;
}

} // namespace

TapOrDrag::TapOrDrag() : QObject(QCoreApplication::instance()) {
    clock_.start();
    QCoreApplication::instance()->installEventFilter(this);
}

TapOrDrag* TapOrDrag::watch() {
    if (!watching())
        watching() = new TapOrDrag;
    return watching();
}

void TapOrDrag::setMoving(QWidget* part, bool moving) {
    part->setProperty(movingName, moving);
    watch();
}

// A request handed in off the main thread, or while no lift or key is handled (a report, a check, a
// timer), comes from no tap; without a watcher no tap was seen. A key of the on-screen keyboard comes
// with the lift of its tap.
void TapOrDrag::requestHandedIn() {
    if (QThread::currentThread() != QCoreApplication::instance()->thread())
        return;
    TapOrDrag* watcher = watching();
    if (!watcher)
        return;
    if (watcher->handlingLift_)
        watcher->secondTaps_.requestHandedIn();
    else if (watcher->keyPressedAt_)
        watcher->secondTaps_.keySent(*watcher->keyPressedAt_);
}

void TapOrDrag::setPage(QWidget* page) {
    page->setProperty(pageName, true);
    watch();
}

void TapOrDrag::setFollowsFinger(QWidget* part, bool follows) {
    part->setProperty(followsFingerName, follows);
    watch();
}

void TapOrDrag::setTakesLongPress(QWidget* control) {
    control->setProperty(takesLongPressName, true);
    watch();
}

bool TapOrDrag::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::Scroll)
        frameDrawn(watched);
    if (replaying_ || !watched->isWindowType())
        return false;
    switch (event->type()) {
    case QEvent::MouseButtonPress:
        return press(static_cast<QWindow*>(watched), static_cast<QMouseEvent*>(event));
    case QEvent::MouseButtonDblClick:
        if (holding())
            hold(event);
        return holding() || swallows(phase_);
    case QEvent::MouseMove:
        return move(static_cast<QMouseEvent*>(event));
    case QEvent::MouseButtonRelease: {
        const QScopedValueRollback<bool> lifting(handlingLift_, true);
        return release(static_cast<QWindow*>(watched), static_cast<QMouseEvent*>(event));
    }
    case QEvent::KeyPress:
        return handOnKey(static_cast<QWindow*>(watched), static_cast<QKeyEvent*>(event));
    default:
        return false;
    }
}

bool TapOrDrag::swallows(Phase phase) {
    return phase == Phase::Dragging || phase == Phase::Following || phase == Phase::Ignoring ||
           phase == Phase::Refused;
}

bool TapOrDrag::press(QWindow* window, const QMouseEvent* event) {
    // A part that draws its scene in a window of its own (the on-screen keyboard) hands that window
    // the press it got: the press seen at the part's own window already, not one more.
    QWidget* top = widgetOf(window);
    if (!top)
        return false;
    if (lift_)
        lift();
    if (phase_ != Phase::Idle) {
        // Another button joins the left one.
        if (event->buttons() != event->button())
            return swallows(phase_);
        // The last press lost its release.
        reset();
    }
    if (event->button() != Qt::LeftButton)
        return false;
    pressFinger_ = event->pointingDevice();
    pressLanded_ = event->timestamp();
    pressedAt_ = event->globalPosition();
    pressedInWindow_ = event->position().toPoint();
    QWidget* under = top->childAt(pressedInWindow_);
    pressed_ = under ? under : top;
    pressOnMovingPart_ = onMovingPart();
    if (!findTakers(pressed_)) {
        const bool refused = actsOnNothing();
        reset();
        if (refused)
            return refuse();
        // The part that takes touches itself gets the press at once; its lift is a tap.
        phase_ = Phase::PartPressed;
        return false;
    }
    window_ = window;
    pressTime_ = clock_.elapsed();
    properties_ = surfaces_.isEmpty()
                      ? QScrollerProperties()
                      : FingerScrolling::of(surfaces_.first())->scroller()->scrollerProperties();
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
    return startHolding(Phase::HoldingStill, event);
}

bool TapOrDrag::findTakers(QWidget* under) {
    for (QWidget* widget = under; widget; widget = widget->parentWidget()) {
        if (widget->property(followsFingerName).toBool()) {
            part_ = widget;
            return true;
        }
        if (FingerScrolling::of(widget)) {
            if (widget->isEnabled())
                surfaces_.append(widget);
        } else if (takesTouches(widget)) {
            return !surfaces_.isEmpty();
        }
    }
    return true;
}

bool TapOrDrag::startHolding(Phase phase, const QMouseEvent* event) {
    phase_ = phase;
    hold(event);
    holdTimer_.start(holdMilliseconds(properties_), this);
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
    switch (phase_) {
    case Phase::Idle:
    case Phase::Passing:
    case Phase::PartPressed:
        return false;
    case Phase::Ignoring:
    case Phase::Refused:
        return true;
    case Phase::Following:
        follow(QEvent::MouseMove, event->globalPosition(), event);
        return true;
    case Phase::Dragging:
        if (scroller()) {
            input(QScroller::InputMove, event->globalPosition());
            undrawnMove_ = true;
        }
        return true;
    case Phase::Holding:
    case Phase::HoldingStill:
    case Phase::Pressed:
        break;
    }
    if (!movedToDrag(event)) {
        // Small moves go to the control that has the press.
        if (phase_ == Phase::Pressed)
            return false;
        hold(event);
        return true;
    }
    if (takeDrag(event)) {
        startDragging(event);
        return true;
    }
    return dragAside(event);
}

bool TapOrDrag::movedToDrag(const QMouseEvent* event) {
    QScroller* pressed = scroller();
    if (pressed && pressed->state() == QScroller::Pressed) {
        input(QScroller::InputMove, event->globalPosition());
        if (pressed->state() == QScroller::Pressed)
            return false;
        // The surface that takes the drag may be one further out.
        pressed->stop();
        return true;
    }
    return QLineF(pressedAt_, event->globalPosition()).length() >= startPixels();
}

// The innermost surface that scrolls along the drag and can follow it from where it stands takes
// it; when none can, the innermost that scrolls along it at all, which stays at its end.
bool TapOrDrag::takeDrag(const QMouseEvent* event) {
    const QPointF moved = event->globalPosition() - pressedAt_;
    std::optional<qsizetype> atItsEnd;
    for (qsizetype at = 0; at < surfaces_.size(); ++at) {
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

// The drag is the edited input's own, or a stroke on the bare surface; elsewhere a control gets
// nothing of it.
bool TapOrDrag::dragAside(const QMouseEvent* event) {
    holdTimer_.stop();
    if (part_) {
        startFollowing(event);
        return true;
    }
    const bool edited = inEditedInput();
    if (edited || onBareSurface(pressed_)) {
        if (edited)
            deliver();
        else
            deliverGivingNoFocus();
        phase_ = Phase::Passing;
        return false;
    }
    if (phase_ == Phase::Pressed)
        letGo(event);
    held_.clear();
    phase_ = Phase::Ignoring;
    return true;
}

bool TapOrDrag::release(QWindow* window, const QMouseEvent* event) {
    if (phase_ == Phase::Idle)
        return false;
    if (event->button() != Qt::LeftButton)
        return swallows(phase_);
    const Phase was = phase_;
    switch (was) {
    case Phase::PartPressed:
        tapActs(secondTaps_, event);
        reset();
        return handOnLift(window, event);
    case Phase::Holding:
    case Phase::HoldingStill:
    case Phase::Pressed:
        if (scroller())
            input(QScroller::InputRelease, event->globalPosition());
        break;
    case Phase::Dragging:
        if (scroller())
            releaseDrag(event);
        break;
    case Phase::Following:
        // What the part does as the finger lifts (a viewer dragged away goes) is the drag's act.
        tapActs(secondTaps_, event);
        follow(QEvent::MouseButtonRelease, event->globalPosition(), event);
        break;
    case Phase::Passing:
    case Phase::Ignoring:
        endStroke(window, event);
        return true;
    case Phase::Refused:
        secondTaps_.refused(event->pointingDevice(), event->timestamp());
        reset();
        return true;
    case Phase::Idle:
        break;
    }
    if (holding() && actsOnNothing()) {
        // The tap goes nowhere, and ends here.
        refuse();
        secondTaps_.refused(event->pointingDevice(), event->timestamp());
        reset();
        return true;
    }
    const PressedNow pressedNow = pressedControlNow();
    if ((holding() || was == Phase::Pressed) && pressedNow == PressedNow::Gone) {
        // The tap goes nowhere: what lies there now came after the press.
        qCInfo(lcPlatform) << "a tap whose control went before the lift acts on nothing";
        if (was == Phase::Pressed)
            letGo(event);
        reset();
        return true;
    }
    // What the tap brings is what the next one within the interval would land on.
    if (holding() || was == Phase::Pressed)
        tapActs(secondTaps_, event);
    if (holding() && pressedNow == PressedNow::Covered) {
        deliverToPressed(event);
        reset();
        return true;
    }
    if (holding())
        deliver();
    // A long press lifted where it rested is a tap: the focus goes as a tap's.
    if (was == Phase::Pressed && pressed_ && !inEditedInput())
        focusAsAPress(pressed_);
    reset();
    return swallows(was) || handOnLift(window, event);
}

void TapOrDrag::releaseDrag(const QMouseEvent* event) {
    input(QScroller::InputMove, event->globalPosition());
    if (!undrawnMove_) {
        input(QScroller::InputRelease, event->globalPosition());
        return;
    }
    QWidget* surface = surfaces_[surface_];
    lift_ = Lift{surface, surface->mapFromGlobal(event->globalPosition()), clock_.elapsed()};
    liftTimer_.start(liftWaitMilliseconds, this);
}

void TapOrDrag::frameDrawn(const QObject* target) {
    const QScroller* dragging = scroller();
    if (dragging && dragging->target() == target)
        undrawnMove_ = false;
    if (lift_ && lift_->surface && FingerScrolling::of(lift_->surface)->scroller()->target() == target)
        // The scroller is still drawing its frame.
        QMetaObject::invokeMethod(this, &TapOrDrag::lift, Qt::QueuedConnection);
}

void TapOrDrag::lift() {
    liftTimer_.stop();
    const std::optional<Lift> lifting = std::exchange(lift_, std::nullopt);
    if (!lifting || !lifting->surface)
        return;
    QScroller* scroller = FingerScrolling::of(lifting->surface)->scroller();
    if (scroller->state() == QScroller::Dragging)
        scroller->handleInput(QScroller::InputRelease, lifting->at, lifting->time);
}

void TapOrDrag::timerEvent(QTimerEvent* event) {
    if (event->timerId() == liftTimer_.timerId())
        return lift();
    if (event->timerId() != holdTimer_.timerId())
        return QObject::timerEvent(event);
    holdTimer_.stop();
    if (holding())
        longPress();
}

// A finger resting in the input being edited places the caret; on a button or an image it presses
// them. Anything else waits for the finger to lift or move.
void TapOrDrag::longPress() {
    // A tap that acts on nothing, or whose control went or lies covered, waits as the rest.
    if (actsOnNothing() || pressedControlNow() != PressedNow::Under)
        return;
    if (inEditedInput()) {
        phase_ = Phase::Pressed;
        deliver();
    } else if (takesLongPress(pressed_)) {
        phase_ = Phase::Pressed;
        deliverGivingNoFocus();
    }
}

bool TapOrDrag::actsOnNothing() const {
    return pressOnMovingPart_ || onMovingPart() ||
           secondTaps_.isSecondTap(pressFinger_, pressLanded_, pressedAt_.toPoint());
}

bool TapOrDrag::onMovingPart() const {
    for (const QWidget* widget = pressed_; widget; widget = widget->parentWidget())
        if (widget->property(movingName).toBool())
            return true;
    return false;
}

bool TapOrDrag::refuse() {
    qCInfo(lcPlatform) << "a tap on what moves, or the second of a double tap on what the first brought,"
                          " acts on nothing";
    held_.clear();
    holdTimer_.stop();
    phase_ = Phase::Refused;
    return true;
}

void TapOrDrag::input(QScroller::Input kind, const QPointF& globalPosition) {
    scroller()->handleInput(kind, surfaces_[surface_]->mapFromGlobal(globalPosition), clock_.elapsed());
}

// A control that already has the press feels it let go far outside itself: it does not act.
void TapOrDrag::startDragging(const QMouseEvent* event) {
    if (phase_ == Phase::Pressed)
        letGo(event);
    secondTaps_.forget();
    phase_ = Phase::Dragging;
    undrawnMove_ = true;
    holdTimer_.stop();
    held_.clear();
}

// The part gets the drag from where the press was, as if it began on the part itself.
void TapOrDrag::startFollowing(const QMouseEvent* event) {
    if (phase_ == Phase::Pressed)
        letGo(event);
    secondTaps_.forget();
    phase_ = Phase::Following;
    held_.clear();
    follow(QEvent::MouseButtonPress, pressedAt_, event);
    follow(QEvent::MouseMove, event->globalPosition(), event);
}

void TapOrDrag::follow(QEvent::Type type, const QPointF& globalPosition, const QMouseEvent* like) {
    if (!part_)
        return;
    const Qt::MouseButton button = type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton;
    const Qt::MouseButtons buttons = type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton;
    QMouseEvent event(type, part_->mapFromGlobal(globalPosition),
                      part_->window()->mapFromGlobal(globalPosition), globalPosition, button, buttons,
                      like->modifiers(), like->source(), like->pointingDevice());
    event.setTimestamp(like->timestamp());
    const QScopedValueRollback<bool> replaying(replaying_, true);
    QCoreApplication::sendEvent(part_, &event);
}

void TapOrDrag::letGo(const QMouseEvent* event) {
    QMouseEvent away(QEvent::MouseButtonRelease, farAway, farAway, farAway, Qt::LeftButton, Qt::NoButton,
                     event->modifiers(), event->source(), event->pointingDevice());
    away.setTimestamp(event->timestamp());
    replay(&away);
}

void TapOrDrag::endStroke(QWindow* window, const QMouseEvent* release) {
    // A swipe is a tap: the second of a double tap on what the first brought is told to nobody.
    const bool second = secondTaps_.isSecondTap(pressFinger_, pressLanded_, pressedAt_.toPoint());
    if (second)
        secondTaps_.refused(release->pointingDevice(), release->timestamp());
    else
        tapActs(secondTaps_, release);
    // A stroke drawn on the surface acts as its lift goes on: what it acted on stood there before.
    if (phase_ == Phase::Passing)
        handOnLift(window, release);
    // The finger's own time, by the events' clock: a quick swipe that a busy terminal reads late is
    // still quick.
    const Stroke stroke{pressed_, pressedAt_, release->globalPosition(),
                        qint64(release->timestamp() - pressLanded_)};
    reset();
    if (second)
        qCInfo(lcPlatform)
            << "a stroke that is the second of a double tap on what the first brought acts on nothing";
    else
        emit dragEnded(stroke);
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

// The window would hand the held press to what lies at its place now. The control the press landed
// on has the tap instead where something came over it, as a phone gives the lift to the control the
// touch began on; where it went, was hidden, moved away, or a page came over it or another control
// into its place, it has gone from under the finger.
TapOrDrag::PressedNow TapOrDrag::pressedControlNow() const {
    QWidget* top = window_ ? widgetOf(window_) : nullptr;
    if (!top || !pressed_ || pressed_->window() != top || !pressed_->isVisible())
        return PressedNow::Gone;
    const QPoint at = pressedInWindow_;
    QWidget* const inside = top->childAt(at);
    QWidget* const under = inside ? inside : top;
    if (inPageOver(under))
        return PressedNow::Gone;
    // A control that has the press already follows it wherever the press moves the page.
    if (phase_ == Phase::Pressed)
        return PressedNow::Under;
    if (under == pressed_)
        return PressedNow::Under;
    if (!pressed_->rect().contains(pressed_->mapFrom(top, at)) || pressed_->isAncestorOf(under))
        return PressedNow::Gone;
    return PressedNow::Covered;
}

bool TapOrDrag::inPageOver(const QWidget* under) const {
    for (const QWidget* widget = under; widget; widget = widget->parentWidget())
        if (widget->property(pageName).toBool())
            return !widget->isAncestorOf(pressed_);
    return false;
}

void TapOrDrag::deliverToPressed(const QMouseEvent* lift) {
    holdTimer_.stop();
    std::vector<std::unique_ptr<QEvent>> events = std::exchange(held_, {});
    events.emplace_back(lift->clone());
    const QPointer<QWidget> target = pressed_;
    QWidget* top = widgetOf(window_);
    const QScopedValueRollback<bool> replaying(replaying_, true);
    for (const std::unique_ptr<QEvent>& event : events) {
        if (!target || !top)
            return;
        // A held event's own position in the window is what it was; its global one may not be.
        const auto* held = static_cast<const QMouseEvent*>(event.get());
        const QPointF global = top->mapToGlobal(held->position());
        QMouseEvent to(held->type(), target->mapFromGlobal(global), held->position(), global, held->button(),
                       held->buttons(), held->modifiers(), held->source(), held->pointingDevice());
        to.setTimestamp(held->timestamp());
        if (to.type() == QEvent::MouseButtonPress)
            focusAsAPress(target);
        QCoreApplication::sendEvent(target, &to);
    }
}

bool TapOrDrag::pressGivesNoFocus() {
    return handingOnFocuslessPress;
}

void TapOrDrag::deliverGivingNoFocus() {
    const QScopedValueRollback<bool> focusless(handingOnFocuslessPress, true);
    std::vector<std::pair<QPointer<QWidget>, Qt::FocusPolicy>> policies;
    for (QWidget* widget = pressed_; widget; widget = widget->isWindow() ? nullptr : widget->parentWidget()) {
        policies.emplace_back(widget, widget->focusPolicy());
        widget->setFocusPolicy(Qt::NoFocus);
    }
    deliver();
    for (const auto& [widget, policy] : policies)
        if (widget)
            widget->setFocusPolicy(policy);
}

bool TapOrDrag::handOnLift(QWindow* window, const QMouseEvent* lift) {
    const std::unique_ptr<QEvent> lifted(lift->clone());
    const QScopedValueRollback<bool> replaying(replaying_, true);
    QCoreApplication::sendEvent(window, lifted.get());
    return true;
}

bool TapOrDrag::handOnKey(QWindow* window, QKeyEvent* key) {
    const std::unique_ptr<QKeyEvent> pressed(key->clone());
    const QScopedValueRollback<std::optional<quint64>> pressing(keyPressedAt_, key->timestamp());
    const QScopedValueRollback<bool> replaying(replaying_, true);
    QCoreApplication::sendEvent(window, pressed.get());
    key->setAccepted(pressed->isAccepted());
    return true;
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
    undrawnMove_ = false;
    holdTimer_.stop();
    held_.clear();
    surfaces_.clear();
    surface_ = 0;
    part_ = nullptr;
    pressed_ = nullptr;
    window_ = nullptr;
}

QScroller* TapOrDrag::scroller() const {
    if (surface_ >= surfaces_.size() || !surfaces_[surface_])
        return nullptr;
    return FingerScrolling::of(surfaces_[surface_])->scroller();
}

bool TapOrDrag::inEditedInput() const {
    const QWidget* focus = QApplication::focusWidget();
    return pressed_ && focus && inTextEditor(pressed_) &&
           (focus == pressed_ || focus->isAncestorOf(pressed_) || pressed_->isAncestorOf(focus));
}

qreal TapOrDrag::startPixels() const {
    constexpr qreal metresPerInch = 0.0254;
    const qreal metres = properties_.scrollMetric(QScrollerProperties::DragStartDistance).toReal();
    const qreal dotsPerInch = window_ && window_->screen() ? window_->screen()->physicalDotsPerInch() : 96;
    return metres / metresPerInch * dotsPerInch;
}
