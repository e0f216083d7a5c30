#include "core/FatalErrorHandler.h"

#include "core/Logging.h"

#include <QThread>

#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <exception>
#include <memory>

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

// A stack overflow leaves no room on the stack that overflowed: the handler runs on its own. The
// stack that the thread had before (a sanitizer's) comes back when the thread ends, so that
// whoever made it also frees it.
class SignalStack {
public:
    static constexpr size_t size = 64 * 1024;

    SignalStack() : memory_(std::make_unique<char[]>(size)) {
        stack_t stack{};
        stack.ss_sp = memory_.get();
        stack.ss_size = size;
        if (sigaltstack(&stack, &previous_) != 0) {
            qCWarning(lcCore) << "no alternate signal stack:" << strerror(errno);
            memory_.reset();
        }
    }
    ~SignalStack() {
        if (memory_)
            sigaltstack(&previous_, nullptr);
    }
    SignalStack(const SignalStack&) = delete;
    SignalStack& operator=(const SignalStack&) = delete;

    bool inUse() const {
        stack_t current{};
        return memory_ && sigaltstack(nullptr, &current) == 0 && !(current.ss_flags & SS_DISABLE) &&
               current.ss_sp == memory_.get();
    }

private:
    std::unique_ptr<char[]> memory_;
    stack_t previous_{};
};

thread_local const SignalStack* givenStack = nullptr;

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
    coverThisThread();
    struct sigaction action {};
    action.sa_handler = onFatalSignal;
    action.sa_flags = SA_RESETHAND | SA_ONSTACK;
    sigemptyset(&action.sa_mask);
    for (int signal : {SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT}) {
        if (!handledElsewhere(signal))
            sigaction(signal, &action, nullptr);
    }
}

void FatalErrorHandler::coverThisThread() {
    thread_local const SignalStack stack;
    givenStack = &stack;
}

void FatalErrorHandler::coverWhenStarted(QThread& thread) {
    QObject::connect(&thread, &QThread::started, &thread, &FatalErrorHandler::coverThisThread,
                     Qt::DirectConnection);
}

bool FatalErrorHandler::coversThisThread() {
    return givenStack && givenStack->inUse();
}
