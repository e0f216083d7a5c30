#pragma once

#include <atomic>
#include <mutex>
#include <utility>

// The process-wide instance of T, made on first use and kept until the process ends, so that a
// pointer taken from get() stays valid. restart() drops it and the next get() makes a new one: a
// test case starts from the state of a new process. T befriends this class when its constructor is
// private.
template <typename T> class ProcessInstance {
public:
    static T* get() {
        T* present = instance_.load(std::memory_order_acquire);
        if (present)
            return present;
        std::lock_guard lock(mutex_);
        if (!instance_.load())
            instance_.store(new T(), std::memory_order_release);
        return instance_.load();
    }

    // Main thread only, with no other thread using the instance.
    static void restart() {
        std::lock_guard lock(mutex_);
        delete instance_.exchange(nullptr);
    }

    // As restart(), with the new instance made at once from the arguments.
    template <typename... Args> static void restartWith(Args&&... args) {
        std::lock_guard lock(mutex_);
        delete instance_.exchange(nullptr);
        instance_.store(new T(std::forward<Args>(args)...), std::memory_order_release);
    }

private:
    static inline std::mutex mutex_;
    static inline std::atomic<T*> instance_{nullptr};
};
