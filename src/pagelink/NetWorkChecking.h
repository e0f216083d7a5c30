#pragma once

#include "core/OwnedThread.h"

#include <functional>

// The network check: while the server cannot be reached, one probe every Globe.checkNetWorkTime
// seconds; once it answers, the terminal is online again and sends what it stored meanwhile.
class NetWorkChecking {
public:
    // One probe: true when a TCP connection to the server could be opened.
    using Probe = std::function<bool()>;

    static NetWorkChecking* getInstall();

    // The check loop, on the calling thread, until the server answers with nothing to hold the
    // sending back, or the thread is asked to end.
    void checkNetWork1();
    void checkNetWork1(const Probe& probe, const OwnedThread::Sleeper& sleep);
    // A non-blocking IPv4 connect to Globe.ip and Globe.port, bounded by Globe.timeout seconds.
    bool checkWithBSDSocket();
    // Sends the first stored record, or starts the sending of stored GPS records. Main thread only.
    void startJob();
    void startSendBatchData();

private:
    NetWorkChecking() = default;
};
