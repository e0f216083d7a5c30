#include "script/ScriptWatchdog.h"

#include "core/Logging.h"

#include <QJSEngine>

#include <algorithm>

ScriptWatchdog::~ScriptWatchdog() {
    {
        std::lock_guard lock(mutex_);
        stopping_ = true;
    }
    changed_.notify_all();
    if (thread_.joinable())
        thread_.join();
}

void ScriptWatchdog::arm(QJSEngine* engine, int milliseconds) {
    std::lock_guard lock(mutex_);
    engine_ = engine;
    deadline_ = std::chrono::steady_clock::now() + std::chrono::milliseconds(milliseconds);
    fired_ = false;
    period_ = std::chrono::milliseconds(std::max(1, milliseconds / 4));
    if (!thread_.joinable())
        thread_ = std::thread([this] { watch(); });
}

bool ScriptWatchdog::disarm() {
    std::lock_guard lock(mutex_);
    engine_ = nullptr;
    return fired_;
}

bool ScriptWatchdog::fired() const {
    std::lock_guard lock(mutex_);
    return fired_;
}

void ScriptWatchdog::watch() {
    std::unique_lock lock(mutex_);
    while (!stopping_) {
        changed_.wait_for(lock, period_);
        if (engine_ && std::chrono::steady_clock::now() >= deadline_) {
            qCWarning(lcScript) << "a script call ran out of time; interrupting it";
            engine_->setInterrupted(true);
            fired_ = true;
            engine_ = nullptr;
        }
    }
}
