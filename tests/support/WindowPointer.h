#pragma once

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QPointingDevice>
#include <QScroller>
#include <QStyleHints>
#include <QTest>
#include <QWindow>
#include <algorithm>

// Presses, moves and lifts through a window, as the mouse or a finger on a touch screen gives them
// to it; a drag goes in steps, each of which the scroller that has the drag takes on its next frame
// before the next step comes, as a hand's moves come apart in time.
class WindowPointer {
public:
    enum class By { Mouse, Finger };

    WindowPointer(QWindow* window, By by) : window_(window), by_(by) {}

    static const char* nameOf(By by) { return by == By::Mouse ? "mouse" : "finger"; }

    // A finger lands no sooner than a person's deliberate touch after its last lift (see tap).
    void press(QPoint at) {
        if (by_ == By::Mouse) {
            QTest::mousePress(window_, Qt::LeftButton, {}, at);
            return;
        }
        waitOutDoubleTap();
        QTest::touchEvent(window_, touchScreen()).press(0, at);
    }

    void move(QPoint at) {
        if (by_ == By::Mouse)
            QTest::mouseMove(window_, at);
        else
            QTest::touchEvent(window_, touchScreen()).move(0, at);
    }

    // A drag lifts once its scroller has drawn the moves before the lift.
    void release(QPoint at) {
        if (by_ == By::Mouse) {
            QTest::mouseRelease(window_, Qt::LeftButton, {}, at);
        } else {
            QTest::touchEvent(window_, touchScreen()).release(0, at);
            lastFingerLift().start();
        }
        (void)QTest::qWaitFor([] { return !dragging(); }, 5000);
    }

    // What a tap does may wait for the next turn of the event loop, as a row's choice does. Taps
    // come apart as a person's deliberate taps do, never as the two of a double tap: QTest's mouse
    // events carry times that leave a double-click interval after each release, while a finger's
    // carry the real time, so a finger waits that long after its last tap.
    void tap(QPoint at) {
        press(at);
        release(at);
        QCoreApplication::processEvents();
    }

    // A tap of the mouse that lands the time after the last one lifted, by the events' own clock.
    // QTest's mouse events carry times of their own making, which leave a double-click interval
    // of QTest's after each release and one millisecond before each press; this press comes back
    // from there.
    void tapAfter(QPoint at, int milliseconds) {
        pressAfter(milliseconds);
        tap(at);
    }

    // A press of the mouse that lands the time after the last lift, by the events' own clock.
    void pressAfter(QPoint at, int milliseconds) {
        pressAfter(milliseconds);
        press(at);
    }

    // A drag of the mouse whose press lands the time after the last lift, by the events' own clock.
    void dragAfter(QPoint from, QPoint along, int milliseconds, int steps = 8) {
        pressAfter(milliseconds);
        drag(from, along, steps);
    }

    void dragWithoutLifting(QPoint from, QPoint along, int steps = 8) {
        press(from);
        moveAlong(from, along, steps);
    }

    // Moves on from where the press is, in steps.
    void moveAlong(QPoint from, QPoint along, int steps = 8) {
        for (int step = 1; step <= steps; ++step) {
            ScrollSteps scrolls;
            move(from + along * step / steps);
            if (dragging())
                (void)QTest::qWaitFor([&] { return scrolls.count > 0; }, 1000);
        }
    }

    // A drag whose moves and lift all come before the screen's next frame, as on a handheld too busy
    // to draw between them.
    void dragBetweenFrames(QPoint from, QPoint along, int steps = 8) {
        press(from);
        for (int step = 1; step <= steps; ++step)
            move(from + along * step / steps);
        release(from + along);
    }

    void drag(QPoint from, QPoint along, int steps = 8) {
        dragWithoutLifting(from, along, steps);
        release(from + along);
    }

    // A drag that comes to rest, after the finger rested where it pressed, longer than a long press
    // takes, when asked.
    void restThenDrag(QPoint from, QPoint along, bool rests) {
        press(from);
        if (rests)
            QTest::qWait(400);
        moveAlong(from, along);
        release(from + along);
        stopGlides();
    }

    // A flick glides on for a while; a press would stop it where it is.
    static void stopGlides() {
        for (QScroller* gliding : QScroller::activeScrollers())
            gliding->stop();
    }

private:
    // The next press of the mouse lands the time after the last lift.
    static void pressAfter(int milliseconds) {
        QTest::lastMouseTimestamp += milliseconds - QTest::mouseDoubleClickInterval - 1;
    }

    // Counts the steps the scrollers hand their surfaces while it lives.
    class ScrollSteps : public QObject {
    public:
        ScrollSteps() { QCoreApplication::instance()->installEventFilter(this); }
        ~ScrollSteps() override { QCoreApplication::instance()->removeEventFilter(this); }

        int count = 0;

    protected:
        bool eventFilter(QObject* /*watched*/, QEvent* event) override {
            if (event->type() == QEvent::Scroll)
                ++count;
            return false;
        }
    };

    static bool dragging() {
        const QList<QScroller*> active = QScroller::activeScrollers();
        return std::any_of(active.begin(), active.end(), [](const QScroller* scroller) {
            return scroller->state() == QScroller::Dragging;
        });
    }

    static QElapsedTimer& lastFingerLift() {
        static QElapsedTimer lifted;
        return lifted;
    }

    static void waitOutDoubleTap() {
        const int interval = QGuiApplication::styleHints()->mouseDoubleClickInterval();
        if (lastFingerLift().isValid() && lastFingerLift().elapsed() <= interval)
            QTest::qWait(int(interval - lastFingerLift().elapsed()) + 1);
    }

    static QPointingDevice* touchScreen() {
        static QPointingDevice* const screen = QTest::createTouchDevice();
        return screen;
    }

    QWindow* window_;
    By by_;
};
