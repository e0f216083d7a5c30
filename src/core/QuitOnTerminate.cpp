/*
 * Turns SIGTERM into a callback on the Qt event loop by way of a socket pair. The handler writes a
 * byte to one end, and the notifier on the other runs takeSignal(), which calls quit_.
 */
#include "core/QuitOnTerminate.h"

#include "core/Logging.h"

#include <QSocketNotifier>

#include <cerrno>
#include <cstring>

#include <sys/socket.h>
#include <unistd.h>

QuitOnTerminate::QuitOnTerminate(std::function<void()> quit, QObject* parent)
    : QObject(parent), quit_(std::move(quit)) {
    if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0, ends_) != 0) {
        qCWarning(lcCore) << "SIGTERM ends the terminal without a quit:" << std::strerror(errno);
        return;
    }
    // The signal only wakes the event loop; the quit runs there.
    notifier_ = new QSocketNotifier(ends_[1], QSocketNotifier::Read, this);
    connect(notifier_, &QSocketNotifier::activated, this, &QuitOnTerminate::takeSignal);
    writeEnd_ = ends_[0];
    struct sigaction action {};
    action.sa_handler = onSignal;
    action.sa_flags = SA_RESTART;
    sigemptyset(&action.sa_mask);
    // The handler goes in last, so that a signal arriving at once finds the write end set.
    sigaction(SIGTERM, &action, &previous_);
}

QuitOnTerminate::~QuitOnTerminate() {
    if (ends_[0] < 0)
        return;
    // The former action comes back before the descriptors close, so that the handler does not
    // write to a closed one.
    sigaction(SIGTERM, &previous_, nullptr);
    writeEnd_ = -1;
    ::close(ends_[0]);
    ::close(ends_[1]);
}

void QuitOnTerminate::onSignal(int) {
    const int savedErrno = errno;
    const char byte = 1;
    [[maybe_unused]] const ssize_t written = ::write(writeEnd_, &byte, 1);
    errno = savedErrno;
}

void QuitOnTerminate::takeSignal() {
    char byte = 0;
    // Several signals may come before the loop wakes; their bytes are drained together for one
    // quit. The sockets do not block, so the read fails once nothing is left.
    while (::read(ends_[1], &byte, 1) > 0) {
    }
    qCInfo(lcCore) << "SIGTERM: the terminal quits";
    quit_();
}
