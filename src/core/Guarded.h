#pragma once

#include <QPointer>
#include <QString>

#include <memory>
#include <mutex>

// A value that other threads may read and replace at any time: every access takes a whole copy
// under a small lock. "Present" follows the value: a null text or pointer is absent, anything
// else is present once assigned.
template <typename T> class Guarded {
public:
    Guarded() = default;
    Guarded(const Guarded&) = delete;
    Guarded& operator=(const Guarded&) = delete;

    T get() const {
        std::lock_guard lock(mutex_);
        return value_;
    }
    operator T() const { return get(); }

    Guarded& operator=(T value) {
        std::lock_guard lock(mutex_);
        present_ = holdsSomething(value);
        value_ = std::move(value);
        return *this;
    }

    bool present() const {
        std::lock_guard lock(mutex_);
        return present_;
    }

    void reset() {
        std::lock_guard lock(mutex_);
        value_ = T{};
        present_ = false;
    }

    // Changes the held value in place under the lock (for lists that users grow or shrink).
    template <typename F> void update(F&& change) {
        std::lock_guard lock(mutex_);
        change(value_);
        present_ = holdsSomething(value_) || present_;
    }

private:
    static bool holdsSomething(const QString& v) { return !v.isNull(); }
    template <typename U> static bool holdsSomething(const QPointer<U>& v) { return !v.isNull(); }
    template <typename U> static bool holdsSomething(const std::shared_ptr<U>& v) { return v != nullptr; }
    template <typename U> static bool holdsSomething(const U&) { return true; }

    mutable std::mutex mutex_;
    T value_{};
    bool present_ = false;
};
