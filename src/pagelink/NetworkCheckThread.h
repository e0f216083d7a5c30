#pragma once

#include <QThread>

#include <functional>
#include <memory>

// The one thread of the network check loop. Its owner stops it when it goes: the loop is asked to
// end (QThread::isInterruptionRequested) and waited for.
class NetworkCheckThread {
public:
    NetworkCheckThread() = default;
    NetworkCheckThread(const NetworkCheckThread&) = delete;
    NetworkCheckThread& operator=(const NetworkCheckThread&) = delete;
    ~NetworkCheckThread();

    // Runs check on a new thread, after the one before it has ended; the thread started.
    QThread* start(std::function<void()> check);

private:
    void stop();

    std::unique_ptr<QThread> thread_;
};
