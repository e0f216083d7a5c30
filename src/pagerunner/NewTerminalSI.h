#pragma once

// A first start's terminal SI. One the key store refused would be another at the next start, so
// nothing goes to the server without it: the operator is told and creates it again.
class NewTerminalSI {
public:
    NewTerminalSI() = delete;

    // True once a new SI is stored and in use; false after asking the operator to free space and
    // create it again (the alert's Create comes back here).
    static bool create();
};
