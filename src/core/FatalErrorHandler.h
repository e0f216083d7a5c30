#pragma once

// Last words of the process: an uncaught exception or a fatal signal is logged and the process
// aborts; neither handler ever returns into the failed code.
class FatalErrorHandler {
public:
    // Replaces whatever handlers were installed before.
    static void install();
};
