#pragma once

// Last words of the process: an uncaught exception or a fatal signal is logged and the process
// aborts; neither handler ever returns into the failed code. Signals are handled on an alternate
// stack of the installing thread, so a stack overflow there is logged too.
class FatalErrorHandler {
public:
    // Keeps the signal handlers a sanitizer installed before; replaces the terminate handler.
    static void install();
};
