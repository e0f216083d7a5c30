#include "script/ScriptWatchdog.h"

#include "core/Logging.h"

#include <QJSEngine>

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
    {
        std::lock_guard lock(mutex_);
        engine_ = engine;
        deadline_ = std::chrono::steady_clock::now() + std::chrono::milliseconds(milliseconds);
        fired_ = false;
        if (!thread_.joinable())
            thread_ = std::thread([this] { watch(); });
    }
    changed_.notify_all();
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
        if (!engine_) {
            changed_.wait(lock);
            continue;
        }
        if (changed_.wait_until(lock, deadline_) == std::cv_status::timeout && engine_ &&
            std::chrono::steady_clock::now() >= deadline_) {
            qCWarning(lcScript) << "a script call ran out of time; interrupting it";
            engine_->setInterrupted(true);
            fired_ = true;
            engine_ = nullptr;
        }
    }
}
