#pragma once

#include <QMutex>
#include <QStringList>

// What a simulated reader library keeps of itself: its state and every call made to it, guarded
// for the driving threads, the service's thread and the report thread.
template <typename State> class SimulatedCallRecord {
public:
    State state() const {
        QMutexLocker lock(&mutex_);
        return state_;
    }
    QStringList calls() const {
        QMutexLocker lock(&mutex_);
        return calls_;
    }
    void record(const QString& call) {
        QMutexLocker lock(&mutex_);
        calls_.append(call);
    }
    template <typename Change> void change(Change change) {
        QMutexLocker lock(&mutex_);
        change(state_);
    }
    // Records the call and makes its change in one step.
    template <typename Change> void set(const QString& call, Change change) {
        QMutexLocker lock(&mutex_);
        calls_.append(call);
        change(state_);
    }

protected:
    // The state of a new library and no calls; with the mutex held.
    void clearRecord() {
        state_ = State();
        calls_.clear();
    }

    mutable QMutex mutex_;
    State state_;
    QStringList calls_;
};
