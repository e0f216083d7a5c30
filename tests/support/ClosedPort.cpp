/*
 * Binds a TCP socket to a loopback port and holds it until destruction, which keeps the number
 * reserved. becomeTheConfiguredServer() writes that number to the configuration, and the
 * destructor does not put the earlier entries back.
 */
#include "ClosedPort.h"

#include "core/RWFile.h"

#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

// Bound without listen: the kernel answers a connection to the port with a reset.
ClosedPort::ClosedPort() : socket_(::socket(AF_INET, SOCK_STREAM, 0)) {
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    // Port 0 lets the kernel pick a free one, which getsockname then reports; if a step fails,
    // port_ stays 0.
    address.sin_port = 0;
    socklen_t length = sizeof address;
    if (socket_ >= 0 && ::bind(socket_, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0 &&
        ::getsockname(socket_, reinterpret_cast<sockaddr*>(&address), &length) == 0)
        port_ = ntohs(address.sin_port);
}

ClosedPort::~ClosedPort() {
    if (socket_ >= 0)
        ::close(socket_);
}

void ClosedPort::becomeTheConfiguredServer() const {
    RWFile* config = RWFile::getInstance();
    config->writePropertiesToFile(QStringLiteral("TarvoServer_ip"), QStringLiteral("127.0.0.1"));
    config->writePropertiesToFile(QStringLiteral("TarvoServer_port"), QString::number(port_));
}
