#pragma once

#include <QJSValue>
#include <QObject>
#include <QString>

#include <deque>
#include <memory>

// The script constructor JSThread. The engine runs on the main thread only, so the functions
// given to execute run there, one after another in the order given, each on a later turn of the
// run loop than the call that queued it. Queued functions outlive the object and the page: they
// run by name in the script context current then.
class JSThread : public QObject {
    Q_OBJECT
public:
    // The argument is not used.
    Q_INVOKABLE explicit JSThread(const QJSValue& ignored = QJSValue());

    Q_INVOKABLE void execute(const QJSValue& name = QJSValue());

private:
    struct Queue {
        QString label;
        std::deque<QString> names;
    };
    static void runNext(const std::shared_ptr<Queue>& queue);

    std::shared_ptr<Queue> queue_;
};
