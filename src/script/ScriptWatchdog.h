#pragma once

#include <QtGlobal>

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>

class QJSEngine;

// Interrupts a script engine whose call runs past its time or makes the process grow past a bound,
// so that a script that loops for ever or piles up memory cannot freeze or exhaust the terminal.
// Its thread starts with the first call it watches. It looks at a running call every few
// milliseconds and keeps looking for a while after calls end, so that arming and disarming, done
// for every listener call, do not wake it; only a call after a quiet spell does.
class ScriptWatchdog {
public:
    enum class Stop { None, Time, Memory };
    struct Limits {
        int milliseconds = 30000;
        // How far the process may grow over its size when the call began.
        qint64 growthBytes = 256LL << 20;
    };
    // What a watched call came to: why it was interrupted, if it was, and how far it grew the process.
    struct Outcome {
        Stop stop = Stop::None;
        qint64 grownBytes = 0;
    };

    ScriptWatchdog() = default;
    ~ScriptWatchdog();
    ScriptWatchdog(const ScriptWatchdog&) = delete;
    ScriptWatchdog& operator=(const ScriptWatchdog&) = delete;

    // Measures the process, then interrupts the engine once a limit is passed, unless disarmed before.
    void arm(QJSEngine* engine, const Limits& limits);
    // Stops watching and measures the process again.
    Outcome disarm();
    // Why the engine of the call being watched was interrupted, if it was.
    Stop stop() const;

private:
    void watch();
    void look(std::unique_lock<std::mutex>& lock);

    mutable std::mutex mutex_;
    std::condition_variable changed_;
    QJSEngine* engine_ = nullptr;
    // Counts the calls armed, so that a size measured during one call is not taken for the next.
    quint64 call_ = 0;
    qint64 startBytes_ = 0;
    std::chrono::steady_clock::time_point deadline_;
    qint64 growthBytes_ = 0;
    Stop stop_ = Stop::None;
    // The thread sleeps until the next arm.
    bool idle_ = false;
    bool stopping_ = false;
    std::thread thread_;
};
