#pragma once

#include <QThread>

#include <chrono>
#include <functional>
#include <memory>

// One background loop's thread, owned by what it serves. Its owner stops it when it goes, and
// quitting the application stops it: the loop is asked to end (QThread::isInterruptionRequested)
// and waited for, so every wait inside it must be one of ours.
class OwnedThread {
public:
    // Waits the interval on the calling thread; false when the thread is asked to end. The loops
    // take one, so that tests can run them without waiting.
    using Sleeper = std::function<bool(std::chrono::milliseconds)>;

    OwnedThread() = default;
    OwnedThread(const OwnedThread&) = delete;
    OwnedThread& operator=(const OwnedThread&) = delete;
    ~OwnedThread();

    // Runs work on a new thread, after the one before it has ended; the thread started. Not from
    // the thread it owns.
    QThread* start(std::function<void()> work);

    // Waits on the calling thread; false, at once, when the thread is asked to end.
    static bool sleep(std::chrono::milliseconds interval);
    static bool interrupted();

private:
    void stop();

    std::unique_ptr<QThread> thread_;
};
