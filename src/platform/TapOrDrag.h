#pragma once

#include <QBasicTimer>
#include <QElapsedTimer>
#include <QObject>
#include <QPointF>
#include <QPointer>
#include <QScroller>

#include <memory>
#include <vector>

class QMouseEvent;
class QWidget;
class QWindow;

// Tells a tap from a drag on the surfaces that scroll under a finger (FingerScrolling). It takes
// the mouse as a window gets it, before any control does; a finger on a touch screen comes as the
// mouse too. A press on a surface that can scroll is held back. Moved past the scroller's start
// distance, it is a drag: the surface scrolls and the control under it gets nothing, no press and
// no focus. Let go before that, it is a tap: the control gets the press and all that came after
// it, with their own times, as the window gave them. Held still past the scroller's press delay,
// the press goes on to the control (a long press); a drag after it still scrolls, and the control
// feels its press let go outside it. A drag the way a surface does not scroll (across a list that
// scrolls down), or that it cannot follow being at its end, goes to the next surface out that can
// take it; a drag along which nothing scrolls goes on to the control, as a drag always did (a
// swipe, a drawn stroke), but gives it no focus unless it edits text (a drag across it selects),
// and a control under it (a button, a row) feels it let go far outside itself, so it does not
// act. A press on a surface whose content all fits is held as well, so that a drag there is no
// tap either.
class TapOrDrag : public QObject {
public:
    // Starts watching the application's windows; once is enough.
    static void watch();
    // Whether the widget is, or lies in, a text editor: a drag across it selects its text.
    static bool inTextEditor(const QWidget* widget);
    // Whether the release is the one a control gets far outside itself when a drag, not a tap,
    // ends on it; where the finger was is then the drag's last move.
    static bool isLetGo(const QMouseEvent* event);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void timerEvent(QTimerEvent* event) override;

private:
    enum class Phase {
        Idle,
        // The press is held back until the surface tells.
        Holding,
        // The press is held back on surfaces that all fit, until a tap or a drag tells.
        HoldingStill,
        // A drag that nothing scrolls along went on to a control, which lets it go without acting.
        LettingGo,
        // The control has the press; a drag may still take it back.
        Pressed,
        Dragging,
    };

    TapOrDrag();
    bool press(QWindow* window, const QMouseEvent* event);
    bool move(const QMouseEvent* event);
    bool moveStill(const QMouseEvent* event);
    // Holds the press back in the phase, until the surface, a release or the press delay tells.
    bool startHolding(Phase phase, const QMouseEvent* event);
    // The drag that nothing scrolls along goes on to the window; false, as its event goes on too.
    bool passDrag();
    bool release(const QMouseEvent* event);
    // Presses the surface's scroller where the press was; what state that leaves it in.
    QScroller::State pressOn(QWidget* surface);
    // Chooses the surface that takes the drag the event tells; false when none scrolls along it.
    bool takeDrag(const QMouseEvent* event);
    // Presses the surface's scroller where the press was and moves it to the event: whether it drags.
    bool dragsOn(qsizetype surface, const QMouseEvent* event);
    void input(QScroller::Input kind, const QPointF& globalPosition);
    void startDragging(const QMouseEvent* event);
    void hold(const QEvent* event);
    // The held events go on to the window, in their order.
    void deliver();
    // The held events of a drag that nothing scrolls along go on to the window, giving no focus.
    void deliverDrag();
    // The control that has the press feels it let go far outside itself.
    void letGo(const QMouseEvent* event);
    void replay(QEvent* event);
    void reset();
    QScroller* scroller() const;

    Phase phase_ = Phase::Idle;
    QPointer<QWindow> window_;
    // The surfaces under the press, the innermost first; the one at `surface_` has it.
    QList<QPointer<QWidget>> surfaces_;
    qsizetype surface_ = 0;
    QPointF pressedAt_;
    qint64 pressTime_ = 0;
    std::vector<std::unique_ptr<QEvent>> held_;
    QBasicTimer holdTimer_;
    QElapsedTimer clock_;
    bool replaying_ = false;
};
