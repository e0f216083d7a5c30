#pragma once

#include "core/MainThread.h"

#include <QPointer>

// Reader libraries report on threads of their own; a service takes each report on the main thread,
// where it and its delegates live, and drops it when the service has gone by then.
template <typename Service, typename Work> void reportOnMain(Service* service, Work work) {
    runOnMain([self = QPointer<Service>(service), work = std::move(work)] {
        if (self)
            work(*self);
    });
}
