#include "input/ScanEditingEnd.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QInputMethodEvent>

#include <utility>

namespace {

// A key pressed, or text the on-screen keyboard hands in.
bool typesText(const QEvent* event) {
    if (event->type() == QEvent::KeyPress)
        return true;
    return event->type() == QEvent::InputMethod &&
           !static_cast<const QInputMethodEvent*>(event)->commitString().isEmpty();
}

} // namespace

ScanEditingEnd::ScanEditingEnd() {
    timer_.setSingleShot(true);
    connect(&timer_, &QTimer::timeout, this, &ScanEditingEnd::run);
}

void ScanEditingEnd::start(std::chrono::milliseconds delay, std::function<void()> end) {
    end_ = std::move(end);
    timer_.start(delay);
    QCoreApplication::instance()->installEventFilter(this);
}

void ScanEditingEnd::drop() {
    timer_.stop();
    end_ = nullptr;
    QCoreApplication::instance()->removeEventFilter(this);
}

void ScanEditingEnd::run() {
    const std::function<void()> end = std::exchange(end_, nullptr);
    drop();
    if (end)
        end();
}

// A key reaches its window first, which hands it to the focus: that is the focus the end left. Text
// handed straight to the scanned input goes on to the input that has the focus now.
bool ScanEditingEnd::eventFilter(QObject* watched, QEvent* event) {
    if (!typesText(event) || !pending())
        return false;
    run();
    QObject* focus = QGuiApplication::focusObject();
    if (watched->isWindowType() || !focus || focus == watched)
        return false;
    QCoreApplication::sendEvent(focus, event);
    return true;
}
