#pragma once

#include <QObject>

#include <functional>

#include <csignal>

class QSocketNotifier;

// SIGTERM, the system's way to end a program, ends the terminal as a quit does: what waits for the
// quit (threads that end, writes a full disk held back) runs, where the signal's default action
// would end the process on the spot. One at a time; the default action comes back when it goes.
class QuitOnTerminate : public QObject {
public:
    explicit QuitOnTerminate(std::function<void()> quit, QObject* parent = nullptr);
    ~QuitOnTerminate() override;
    QuitOnTerminate(const QuitOnTerminate&) = delete;
    QuitOnTerminate& operator=(const QuitOnTerminate&) = delete;

private:
    static void onSignal(int);
    void takeSignal();

    std::function<void()> quit_;
    int ends_[2] = {-1, -1};
    QSocketNotifier* notifier_ = nullptr;
    struct sigaction previous_ {};
    // The end the handler writes to; only a write is safe in a signal handler.
    static inline volatile std::sig_atomic_t writeEnd_ = -1;
};
