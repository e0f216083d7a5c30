/*
 * Runs posted functions one at a time on a private thread by queuing them to an object that lives
 * there; drain() queues an empty one behind them and blocks until it has run.
 */
#include "platform/SimulatorReportThread.h"

#include "core/FatalErrorHandler.h"

SimulatorReportThread::SimulatorReportThread() : thread_(std::make_unique<QThread>()) {
    thread_->setObjectName(QStringLiteral("simulated reader reports"));
    context_ = std::make_unique<QObject>();
    context_->moveToThread(thread_.get());
    FatalErrorHandler::coverWhenStarted(*thread_);
    thread_->start();
}

SimulatorReportThread::~SimulatorReportThread() {
    thread_->quit();
    thread_->wait();
    // Goes only after wait(), when its thread can no longer be running a report.
    context_.reset();
}

void SimulatorReportThread::post(std::function<void()> report) {
    QMetaObject::invokeMethod(context_.get(), std::move(report), Qt::QueuedConnection);
}

void SimulatorReportThread::drain() {
    QMetaObject::invokeMethod(
        context_.get(), [] {}, Qt::BlockingQueuedConnection);
}

bool SimulatorReportThread::isReportThread() const {
    return QThread::currentThread() == thread_.get();
}
