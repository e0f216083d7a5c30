#include "platform/PressUnderWay.h"

#include <QCoreApplication>
#include <QEvent>
#include <QGuiApplication>

PressUnderWay::PressUnderWay() : QObject(QCoreApplication::instance()) {}

PressUnderWay* PressUnderWay::instance() {
    static QPointer<PressUnderWay> watcher;
    if (!watcher && QCoreApplication::instance())
        watcher = new PressUnderWay;
    return watcher;
}

bool PressUnderWay::now() {
    return QGuiApplication::mouseButtons() != Qt::NoButton;
}

// Watched only while a step waits, from last, so that it sees the release before the surfaces that
// take a drag's release for themselves do.
void PressUnderWay::afterLift(QObject* context, std::function<void()> step) {
    PressUnderWay* watcher = instance();
    if (!watcher)
        return;
    watcher->waiting_.emplace_back(context, std::move(step));
    QCoreApplication::instance()->removeEventFilter(watcher);
    QCoreApplication::instance()->installEventFilter(watcher);
}

// Any mouse event that finds no button down ends the wait, also after a release that went elsewhere.
// The steps run once the event that lifted the press has been handled.
bool PressUnderWay::eventFilter(QObject* watched, QEvent* event) {
    const QEvent::Type type = event->type();
    const bool mouse = type == QEvent::MouseButtonRelease || type == QEvent::MouseMove;
    if (!mouse || !watched->isWindowType() || now())
        return false;
    QCoreApplication::instance()->removeEventFilter(this);
    for (auto& [context, step] : std::exchange(waiting_, {}))
        if (context)
            QMetaObject::invokeMethod(context, std::move(step), Qt::QueuedConnection);
    return false;
}
