#pragma once

#include <QString>

#include <chrono>
#include <functional>

// Writes a full disk held back (a removal of answered records, a configuration not stored yet). Each
// is tried again by itself every few seconds until it is written: once there is room, it never
// waits for a tap, a request or a quit.
class HeldWrites {
public:
    HeldWrites() = delete;

    // Tries the write, true once nothing of it is held any more.
    using Write = std::function<bool()>;
    static constexpr std::chrono::seconds interval{2};

    // Tries the write again at each interval until it answers true; a write already waiting under
    // the same name is not added twice. Any thread; the write runs on the main thread.
    static void retry(const QString& name, Write write);
};
