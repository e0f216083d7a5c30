/*
 * Queues script functions by name and runs one per turn of the event loop. While the queue holds a
 * name, a run is either scheduled or under way, so execute schedules one only for the first name.
 */
#include "script/JSThread.h"

#include "core/Logging.h"
#include "script/JSExecute.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QTimer>

JSThread::JSThread(const QJSValue&)
    : queue_(std::make_shared<Queue>(
          Queue{QDateTime::currentDateTime().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")), {}})) {}

void JSThread::execute(const QJSValue& name) {
    queue_->names.push_back(JSExecute::textOf(name));
    if (queue_->names.size() == 1)
        QTimer::singleShot(0, qApp, [queue = queue_] { runNext(queue); });
}

void JSThread::runNext(const std::shared_ptr<Queue>& queue) {
    const QString name = queue->names.front();
    qCInfo(lcScript) << "script queue" << queue->label << "runs" << name;
    JSExecute::getInstence()->executeJSMethod(name);
    // The name leaves the queue only after its function returns. An execute made by that function
    // finds two names and starts no second timer.
    queue->names.pop_front();
    if (!queue->names.empty())
        QTimer::singleShot(0, qApp, [queue] { runNext(queue); });
}
