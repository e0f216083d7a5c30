/*
 * Holds unfinished writes by name on the main thread and tries them all at each interval until
 * every one has answered true.
 */
#include "core/HeldWrites.h"

#include "core/MainThread.h"

#include <QCoreApplication>
#include <QHash>
#include <QTimer>

namespace {

// Main thread only.
struct Waiting {
    QHash<QString, HeldWrites::Write> writes;
    bool scheduled = false;
};

Waiting& waiting() {
    static Waiting held;
    return held;
}

void tryWaiting();

void schedule() {
    Waiting& held = waiting();
    // At most one timer is pending, however many writes wait.
    if (held.scheduled || held.writes.isEmpty() || !QCoreApplication::instance())
        return;
    held.scheduled = true;
    QTimer::singleShot(HeldWrites::interval, QCoreApplication::instance(), tryWaiting);
}

void tryWaiting() {
    Waiting& held = waiting();
    // Lowered first, or the schedule() call below would see a pending timer and stop retrying.
    held.scheduled = false;
    for (auto write = held.writes.begin(); write != held.writes.end();)
        write = write.value()() ? held.writes.erase(write) : std::next(write);
    schedule();
}

} // namespace

void HeldWrites::retry(const QString& name, Write write) {
    // Being queued even from the main thread, a retry() made inside a running write cannot change
    // the hash while tryWaiting() walks it. A later write under the same name replaces the earlier
    // one.
    runOnMain([name, write = std::move(write)] {
        waiting().writes.insert(name, write);
        schedule();
    });
}
