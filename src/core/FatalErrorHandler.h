#pragma once

class QThread;

// Last words of the process: an uncaught exception or a fatal signal is logged and the process
// aborts; neither handler ever returns into the failed code. Signals are handled on an alternate
// stack of the failing thread, so a stack overflow is logged too: the installing thread gets one,
// and every thread the terminal starts takes its own first thing.
class FatalErrorHandler {
public:
    // Keeps the signal handlers a sanitizer installed before; replaces the terminate handler.
    static void install();
    // Gives the calling thread its alternate signal stack, once; given back when the thread ends.
    static void coverThisThread();
    // The same for a thread that runs an event loop: done on the thread as it starts.
    static void coverWhenStarted(QThread& thread);
    // Whether the calling thread runs its signal handlers on the stack it was given here.
    static bool coversThisThread();
};
