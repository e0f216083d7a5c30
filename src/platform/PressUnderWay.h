#pragma once

#include <QObject>
#include <QPointer>

#include <functional>
#include <utility>
#include <vector>

// A finger, or the mouse standing for it, held down on a window of the program. What would move
// the screen under it waits until it lifts, so that its release lands on the control it pressed,
// which then acts, however long the press rested.
class PressUnderWay : public QObject {
public:
    // A button is down on a window of the program.
    static bool now();
    // Runs the step once the press under way has lifted and its release has been handled. The step
    // is dropped when the context goes first.
    static void afterLift(QObject* context, std::function<void()> step);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    PressUnderWay();
    static PressUnderWay* instance();

    std::vector<std::pair<QPointer<QObject>, std::function<void()>>> waiting_;
};
