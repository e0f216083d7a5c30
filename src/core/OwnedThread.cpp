/*
 * Runs a function on a QThread and ends it by requesting interruption and then waiting. The
 * function learns of the request through interrupted() or sleep(), and stop() blocks until it
 * returns.
 */
#include "core/OwnedThread.h"

#include "core/FatalErrorHandler.h"

#include <QCoreApplication>
#include <QDeadlineTimer>

namespace {

// How soon a waiting loop sees that it is asked to end.
constexpr std::chrono::milliseconds wakeUp{10};

} // namespace

OwnedThread::~OwnedThread() {
    stop();
}

QThread* OwnedThread::start(std::function<void()> work) {
    // Destroying a QThread that still runs aborts the program, so the former one ends before
    // reset() replaces it.
    stop();
    thread_.reset(QThread::create([work = std::move(work)] {
        FatalErrorHandler::coverThisThread();
        work();
    }));
    QThread* thread = thread_.get();
    if (QCoreApplication* app = QCoreApplication::instance())
        QObject::connect(app, &QCoreApplication::aboutToQuit, thread, [thread] {
            thread->requestInterruption();
            thread->wait();
        });
    thread->start();
    return thread;
}

void OwnedThread::stop() {
    if (!thread_)
        return;
    thread_->requestInterruption();
    thread_->wait();
}

bool OwnedThread::interrupted() {
    return QThread::currentThread()->isInterruptionRequested();
}

bool OwnedThread::sleep(std::chrono::milliseconds interval) {
    // With wakeUp at 10 ms, an interval of 25 ms is slept as about 10, 10 and 5, with the request
    // looked at before each part.
    const QDeadlineTimer deadline(interval);
    while (!interrupted()) {
        const auto left = std::chrono::milliseconds(deadline.remainingTime());
        if (left <= std::chrono::milliseconds::zero())
            return true;
        QThread::msleep(std::min(left, wakeUp).count());
    }
    return false;
}
