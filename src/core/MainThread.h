#pragma once

#include "core/FatalErrorHandler.h"

#include <QObject>
#include <QPointer>
#include <QThreadPool>

#include <functional>
#include <type_traits>
#include <utility>

// Queues fn to the GUI thread's event loop and returns at once.
void runOnMain(std::function<void()> fn);

// Runs fn on the GUI thread and waits for it; a call made on the GUI thread runs fn directly,
// since waiting for our own event loop would never end.
void runOnMainAndWait(const std::function<void()>& fn);

bool isMainThread();

// Runs work on a pool thread and hands its result to onResult on the GUI thread, unless owner is
// gone by then: the result is dropped. Call it on the GUI thread; owner is only looked at there.
template <typename Work, typename OnResult> void runOffMain(QObject* owner, Work work, OnResult onResult) {
    QPointer<QObject> alive(owner);
    QThreadPool::globalInstance()->start(
        [alive = std::move(alive), work = std::move(work), onResult = std::move(onResult)]() mutable {
            FatalErrorHandler::coverThisThread();
            if constexpr (std::is_void_v<std::invoke_result_t<Work&>>) {
                work();
                runOnMain([alive = std::move(alive), onResult = std::move(onResult)]() mutable {
                    if (alive)
                        onResult();
                });
            } else {
                auto result = work();
                runOnMain([alive = std::move(alive), onResult = std::move(onResult),
                           result = std::move(result)]() mutable {
                    if (alive)
                        onResult(std::move(result));
                });
            }
        });
}
