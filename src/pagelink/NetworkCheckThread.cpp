/*
 * Keeps one check thread at a time: starting or destroying interrupts the former thread and blocks
 * until its check returns.
 */
#include "pagelink/NetworkCheckThread.h"

NetworkCheckThread::~NetworkCheckThread() {
    stop();
}

QThread* NetworkCheckThread::start(std::function<void()> check) {
    stop();
    thread_.reset(QThread::create(std::move(check)));
    thread_->start();
    return thread_.get();
}

void NetworkCheckThread::stop() {
    if (!thread_)
        return;
    thread_->requestInterruption();
    thread_->wait();
}
