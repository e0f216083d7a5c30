#pragma once

// A loopback port that belongs to the test while it lives and on which nothing listens: a
// connection to it is refused at once, and no other program can take the port meanwhile. Tests
// that must reach no server use it instead of a fixed port, where a page server or terminal
// someone runs on the same machine could be listening.
class ClosedPort {
public:
    ClosedPort();
    ~ClosedPort();
    ClosedPort(const ClosedPort&) = delete;
    ClosedPort& operator=(const ClosedPort&) = delete;

    // 0 when the machine gave no port.
    int port() const { return port_; }
    // Makes this port on the loopback address the server of config.plist.
    void becomeTheConfiguredServer() const;

private:
    int socket_ = -1;
    int port_ = 0;
};
