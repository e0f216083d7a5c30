/*
 * Watches one engine call at a time from a second thread. arm and disarm bracket the call, and
 * mutex_ guards the state they share with that thread. engine_ is set just while a call is watched
 * and not yet interrupted; stop_ keeps the reason until the next arm.
 */
#include "script/ScriptWatchdog.h"

#include "core/FatalErrorHandler.h"
#include "core/Logging.h"
#include "core/ProcessMemory.h"

#include <QJSEngine>

namespace {

using Clock = std::chrono::steady_clock;

// Memory piles up fast: a few tens of megabytes between two looks.
constexpr std::chrono::milliseconds kLookPeriod{20};
// Listener calls come in bursts while the operator types or scans.
constexpr std::chrono::seconds kLingerAfterCalls{1};

} // namespace

ScriptWatchdog::~ScriptWatchdog() {
    {
        // Set under the lock, so that the thread cannot miss it between testing its condition and
        // going to sleep.
        std::lock_guard lock(mutex_);
        stopping_ = true;
    }
    changed_.notify_all();
    if (thread_.joinable())
        thread_.join();
}

void ScriptWatchdog::arm(QJSEngine* engine, const Limits& limits) {
    // Measured here, not at the first look: a short call may pile up much before it.
    const qint64 start = ProcessMemory::usedBytes();
    std::lock_guard lock(mutex_);
    engine_ = engine;
    startBytes_ = start;
    ++call_;
    deadline_ = Clock::now() + std::chrono::milliseconds(limits.milliseconds);
    growthBytes_ = limits.growthBytes;
    stop_ = Stop::None;
    if (!thread_.joinable())
        thread_ = std::thread([this] {
            FatalErrorHandler::coverThisThread();
            watch();
        });
    else if (idle_)
        changed_.notify_one();
}

ScriptWatchdog::Outcome ScriptWatchdog::disarm() {
    const qint64 end = ProcessMemory::usedBytes();
    std::lock_guard lock(mutex_);
    // look interrupts under the same lock, so once this is cleared the thread no longer touches
    // the engine.
    engine_ = nullptr;
    return {stop_, end - startBytes_};
}

ScriptWatchdog::Stop ScriptWatchdog::stop() const {
    std::lock_guard lock(mutex_);
    return stop_;
}

void ScriptWatchdog::watch() {
    std::unique_lock lock(mutex_);
    Clock::time_point lastCall = Clock::now();
    while (!stopping_) {
        if (engine_) {
            lastCall = Clock::now();
            look(lock);
        }
        if (!engine_ && Clock::now() - lastCall >= kLingerAfterCalls) {
            idle_ = true;
            changed_.wait(lock, [this] { return engine_ != nullptr || stopping_; });
            idle_ = false;
        } else {
            // The wait gives up the lock, which lets arm and disarm in between two looks.
            changed_.wait_for(lock, kLookPeriod);
        }
    }
}

void ScriptWatchdog::look(std::unique_lock<std::mutex>& lock) {
    // Measuring runs unlocked so that the calling thread need not wait for it. The call may end
    // meanwhile, hence the second test of engine_ and call_.
    const quint64 call = call_;
    lock.unlock();
    const qint64 used = ProcessMemory::usedBytes();
    lock.lock();
    if (!engine_ || call != call_)
        return;
    // Time is tested first: a call past both limits is reported as Time.
    if (Clock::now() >= deadline_) {
        qCWarning(lcScript) << "a script call ran out of time; interrupting it";
        stop_ = Stop::Time;
    } else if (used - startBytes_ > growthBytes_) {
        qCWarning(lcScript) << "a script call grew the terminal by" << (used - startBytes_) / (1 << 20)
                            << "MB, more than its page's script may; interrupting it";
        stop_ = Stop::Memory;
    } else {
        return;
    }
    engine_->setInterrupted(true);
    // Interrupts a call once only; later looks find no engine.
    engine_ = nullptr;
}
