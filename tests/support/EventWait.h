#pragma once

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QThread>

#include <functional>

// Runs the event loop until the condition holds or the time is up; answers whether it held.
// The deadline is far above what the condition takes on a quiet machine, so that a busy one passes too.
inline bool waitUntil(const std::function<bool()>& condition, int milliseconds = 10000) {
    QElapsedTimer clock;
    clock.start();
    while (!condition()) {
        if (clock.elapsed() > milliseconds)
            return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        // Outside a running event loop deleteLater() waits for this explicit call.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QThread::msleep(2);
    }
    return true;
}

// Runs the event loop for the whole time: only for a test that checks that nothing happens meanwhile.
// What must happen is waited for with waitUntil and its condition.
inline void waitAndSeeNothing(int milliseconds) {
    waitUntil([] { return false; }, milliseconds);
}
