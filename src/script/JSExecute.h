#pragma once

#include "core/ProcessInstance.h"

#include <atomic>

// The process-wide script engine holder.
class JSExecute {
public:
    static JSExecute* getInstence();

    // Set while a dialog page runs; Globe::getInstall() consults it on every call.
    std::atomic<bool> dialogBOOL{false};

private:
    friend class ProcessInstance<JSExecute>;
    JSExecute() = default;
};
