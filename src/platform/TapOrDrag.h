#pragma once

#include "platform/SecondTap.h"

#include <QBasicTimer>
#include <QElapsedTimer>
#include <QEvent>
#include <QObject>
#include <QPointF>
#include <QPointer>
#include <QScroller>
#include <QScrollerProperties>

#include <memory>
#include <optional>
#include <vector>

class QKeyEvent;
class QMouseEvent;
class QWidget;
class QWindow;

// Tells a tap from a drag, as a phone does, for every window of the application. It takes the
// mouse as a window gets it, before any control does; a finger on a touch screen comes as the
// mouse too. Each press is held back. Let go before it moved past the scroller's start distance,
// it is a tap: the control gets the press and all that came after it, with their own times, as
// the window gave them. Moved past it, it is a drag, which presses, chooses, focuses and selects
// nothing, however long the finger rested first:
// - a surface that scrolls under a finger (FingerScrolling) scrolls; the innermost that scrolls
//   along the drag and can follow it takes it, else the innermost that scrolls along it at all;
// - a part that follows the finger (a panel the user drags about) moves, wherever on it the drag
//   started: the part gets the drag from the press on, the control under the press nothing;
// - inside the input being edited the drag moves the caret or the selection, as it always did;
// - on a bare surface the drag goes on to it, giving no focus, for a drawn stroke;
// - on any other control the drag goes nowhere.
// A drag that no surface or part took is told to those who judge swipes (dragEnded), wherever it
// started, unless it is the second tap of a double tap (SecondTap): a swipe is a tap.
// Held still past the scroller's press delay, the press reaches the input being edited,
// and a button or a control that takes long presses (an image) giving no focus: a drag after it
// still goes as above, and such a control feels its press let go far outside itself, so it does
// not act; lifted there, it is a tap after all and the focus goes as a tap's. Anything else waits
// for the finger to lift or move. A part that takes touches itself (a map, the on-screen keyboard)
// keeps its presses, and its lift is a tap as any other. A drag that no surface or part took acts as
// a tap does when it lifts. The second tap of a double tap on what the first brought (SecondTap)
// acts on nothing, nor does a tap on a part that moves across the screen: neither the control under
// it nor such a part gets it. A tap goes to the control its press landed on, whatever came over it
// before the lift (a dialog the answer brought), as a phone's does; where that control went before
// the lift (its page replaced, a page come over it, moved away from under the finger), it acts on
// nothing. A scroller draws the moves of a drag on
// its next frame: a finger that lifts before that frame, as on a handheld too busy to draw, is lifted there,
// so no part of the drag is lost.
class TapOrDrag : public QObject {
    Q_OBJECT
public:
    // A drag that no surface or part took, from its press to its release.
    struct Stroke {
        // What the press landed on.
        QPointer<QWidget> pressed;
        QPointF from;
        QPointF to;
        qint64 milliseconds = 0;
    };

    // Starts watching the application's windows, once; the watcher.
    static TapOrDrag* watch();
    // The part and what lies on it follow a finger dragged from anywhere on them.
    static void setFollowsFinger(QWidget* part, bool follows);
    // A finger that rests on the control presses it before it lifts.
    static void setTakesLongPress(QWidget* control);
    // Whether the press being handed on now gives no focus: a drag's, or a long press's. What a
    // press beside the inputs does to the editing (ending it) it does not do.
    static bool pressGivesNoFocus();
    // The part is a page: a control another page came over, in its place or over it, has gone from
    // under a finger pressed on it.
    static void setPage(QWidget* page);
    // The part moves across the screen, or stops: a finger that lands on it meanwhile acts on nothing.
    static void setMoving(QWidget* part, bool moving);
    // The tap, or the key, being handled handed a request in: it sent one or stored one.
    static void requestHandedIn();

signals:
    void dragEnded(const TapOrDrag::Stroke& stroke);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void timerEvent(QTimerEvent* event) override;

private:
    enum class Phase {
        Idle,
        // The press is held back until a tap, a drag or the press delay tells; a surface's scroller
        // has it too.
        Holding,
        // The press is held back, and no scroller has it: a surface that all fits or none.
        HoldingStill,
        // The input being edited, a button or an image has a long press; a drag may still take it
        // back.
        Pressed,
        // A surface scrolls.
        Dragging,
        // A part moves under the finger.
        Following,
        // The drag goes on to the window: in the input being edited, or on a bare surface.
        Passing,
        // The drag goes nowhere.
        Ignoring,
        // The second tap of a double tap goes nowhere, nor what follows its press.
        Refused,
        // A part that takes touches itself has the press.
        PartPressed,
    };

    TapOrDrag();
    bool press(QWindow* window, const QMouseEvent* event);
    // Holds the press back in the phase, until a tap, a drag or the press delay tells.
    bool startHolding(Phase phase, const QMouseEvent* event);
    // Finds the surfaces and the part under the press; false where a part takes touches itself.
    bool findTakers(QWidget* under);
    bool holding() const { return phase_ == Phase::Holding || phase_ == Phase::HoldingStill; }
    // Whether every event of the sequence stays here in the phase.
    static bool swallows(Phase phase);
    bool move(const QMouseEvent* event);
    // Whether the finger moved far enough to be a drag: the scroller that has the press tells, or
    // the start distance where none has it.
    bool movedToDrag(const QMouseEvent* event);
    // A drag that no surface scrolls along: a part follows it, or it goes on or nowhere.
    bool dragAside(const QMouseEvent* event);
    bool release(QWindow* window, const QMouseEvent* event);
    // The finger lifts from a surface that scrolls under it; at once, or after the moves the
    // scroller has not drawn yet.
    void releaseDrag(const QMouseEvent* event);
    // A frame of the scroller whose surface the event went to was drawn.
    void frameDrawn(const QObject* target);
    // The lift that waited for the scroller's frame goes to it.
    void lift();
    void longPress();
    // Whether the press acts on nothing: the second tap of a double tap on what the tap before it
    // brought, or a press on a part that moves.
    bool actsOnNothing() const;
    bool onMovingPart() const;
    // The press and what follows it go nowhere; true, as the press is taken.
    bool refuse();
    // Presses the surface's scroller where the press was; what state that leaves it in.
    QScroller::State pressOn(QWidget* surface);
    // Chooses the surface that takes the drag the event tells; false when none scrolls along it.
    bool takeDrag(const QMouseEvent* event);
    // Presses the surface's scroller where the press was and moves it to the event: whether it drags.
    bool dragsOn(qsizetype surface, const QMouseEvent* event);
    void input(QScroller::Input kind, const QPointF& globalPosition);
    void startDragging(const QMouseEvent* event);
    void startFollowing(const QMouseEvent* event);
    // The part gets the drag's event as its own, at the global position.
    void follow(QEvent::Type type, const QPointF& globalPosition, const QMouseEvent* like);
    void hold(const QEvent* event);
    // The held events go on to the window, in their order.
    void deliver();
    // The held events go on to the window, and the press gives no focus.
    void deliverGivingNoFocus();
    // Where the control the press landed on stands now, at the place it landed.
    enum class PressedNow { Under, Covered, Gone };
    PressedNow pressedControlNow() const;
    // Whether what lies under the press now is in a page that came over the control it landed on.
    bool inPageOver(const QWidget* under) const;
    // The held events and the lift go to the control the press landed on, and the press gives the
    // focus as the window's would.
    void deliverToPressed(const QMouseEvent* lift);
    // The control that has the press feels it let go far outside itself.
    void letGo(const QMouseEvent* event);
    // The drag that no surface or part took ends as a tap: the watcher is idle again when it tells
    // so, unless it is the second of a double tap.
    void endStroke(QWindow* window, const QMouseEvent* release);
    // The tap's lift goes on to the window while it is handled here, so that what the control it
    // lands on hands in is known as the tap's; true, as the lift is taken.
    bool handOnLift(QWindow* window, const QMouseEvent* lift);
    // A key goes on to the window while it is handled here, so that a request it hands in (a
    // hardware or reader Return that sends) is known as an act that sent; true, as the key is taken.
    bool handOnKey(QWindow* window, QKeyEvent* key);
    void replay(QEvent* event);
    void reset();
    QScroller* scroller() const;
    // Whether the press landed in the input being edited.
    bool inEditedInput() const;
    qreal startPixels() const;

    Phase phase_ = Phase::Idle;
    QPointer<QWindow> window_;
    // What the press landed on.
    QPointer<QWidget> pressed_;
    // The surfaces under the press, the innermost first; the one at `surface_` has it.
    QList<QPointer<QWidget>> surfaces_;
    qsizetype surface_ = 0;
    // The part that follows a drag from the press, when one lies under it.
    QPointer<QWidget> part_;
    QScrollerProperties properties_;
    QPointF pressedAt_;
    // Where the press landed in its window.
    QPoint pressedInWindow_;
    qint64 pressTime_ = 0;
    // The finger of the press, and the time it landed, as the window tells.
    const QInputDevice* pressFinger_ = nullptr;
    quint64 pressLanded_ = 0;
    // The press landed on a part that moved.
    bool pressOnMovingPart_ = false;
    SecondTap secondTaps_;
    std::vector<std::unique_ptr<QEvent>> held_;
    QBasicTimer holdTimer_;
    QElapsedTimer clock_;
    // A move of the drag went to the scroller after its last frame.
    bool undrawnMove_ = false;
    // A lift that waits for the scroller to draw the moves before it.
    struct Lift {
        QPointer<QWidget> surface;
        QPointF at;
        qint64 time = 0;
    };
    std::optional<Lift> lift_;
    QBasicTimer liftTimer_;
    bool replaying_ = false;
    // A lift is being handled: a request handed in meanwhile is the tap's.
    bool handlingLift_ = false;
    // The time of the key press being handled, while it is.
    std::optional<quint64> keyPressedAt_;
};
