#include "core/FatalErrorHandler.h"

#include "core/Logging.h"

#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <exception>

#include <unistd.h>

namespace {

[[noreturn]] void onTerminate() {
    try {
        if (const std::exception_ptr current = std::current_exception())
            std::rethrow_exception(current);
        qCCritical(lcCore) << "terminated without an exception";
    } catch (const std::exception& error) {
        qCCritical(lcCore) << "uncaught exception:" << error.what();
    } catch (...) {
        qCCritical(lcCore) << "uncaught exception of unknown type";
    }
    std::abort();
}

const char* signalName(int signal) {
    switch (signal) {
    case SIGSEGV:
        return "SIGSEGV";
    case SIGBUS:
        return "SIGBUS";
    case SIGFPE:
        return "SIGFPE";
    case SIGILL:
        return "SIGILL";
    default:
        return "SIGABRT";
    }
}

// Only async-signal-safe calls here; the handler resets itself, so raising the signal again ends
// the process the default way (with a core dump where enabled).
void onFatalSignal(int signal) {
    const char* name = signalName(signal);
    const char prefix[] = "tarvo: fatal signal ";
    (void)!write(STDERR_FILENO, prefix, sizeof prefix - 1);
    (void)!write(STDERR_FILENO, name, strlen(name));
    (void)!write(STDERR_FILENO, "\n", 1);
    raise(signal);
}

// A stack overflow leaves no room on the stack that overflowed: the handler runs on its own.
constexpr size_t kSignalStackSize = 64 * 1024;
alignas(16) char signalStack[kSignalStackSize];

void useSignalStack() {
    stack_t stack{};
    stack.ss_sp = signalStack;
    stack.ss_size = sizeof signalStack;
    if (sigaltstack(&stack, nullptr) != 0)
        qCWarning(lcCore) << "no alternate signal stack:" << strerror(errno);
}

// A sanitizer's handler reports more than ours can; it stays where one is installed.
bool handledElsewhere(int signal) {
    struct sigaction current {};
    if (sigaction(signal, nullptr, &current) != 0)
        return false;
    if (current.sa_flags & SA_SIGINFO)
        return true;
    return current.sa_handler != SIG_DFL && current.sa_handler != SIG_IGN &&
           current.sa_handler != onFatalSignal;
}

} // namespace

void FatalErrorHandler::install() {
    std::set_terminate(onTerminate);
    useSignalStack();
    struct sigaction action {};
    action.sa_handler = onFatalSignal;
    action.sa_flags = SA_RESETHAND | SA_ONSTACK;
    sigemptyset(&action.sa_mask);
    for (int signal : {SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT}) {
        if (!handledElsewhere(signal))
            sigaction(signal, &action, nullptr);
    }
}
