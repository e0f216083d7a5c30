#pragma once

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>

class QJSEngine;

// Interrupts a script engine whose call runs past its time, so that a script that loops for ever
// cannot freeze the terminal. Its thread starts with the first call it watches and ends with it;
// it looks at the watched call a few times per time limit, so that arming and disarming, done for
// every listener call, never wake it.
class ScriptWatchdog {
public:
    ScriptWatchdog() = default;
    ~ScriptWatchdog();
    ScriptWatchdog(const ScriptWatchdog&) = delete;
    ScriptWatchdog& operator=(const ScriptWatchdog&) = delete;

    // Interrupts the engine once the milliseconds have passed, unless disarmed before.
    void arm(QJSEngine* engine, int milliseconds);
    // Stops watching; answers whether the engine was interrupted.
    bool disarm();
    // Whether the engine of the call being watched was interrupted.
    bool fired() const;

private:
    void watch();

    mutable std::mutex mutex_;
    std::condition_variable changed_;
    QJSEngine* engine_ = nullptr;
    std::chrono::steady_clock::time_point deadline_;
    std::chrono::milliseconds period_{0};
    bool fired_ = false;
    bool stopping_ = false;
    std::thread thread_;
};
