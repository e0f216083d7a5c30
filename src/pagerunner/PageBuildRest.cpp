#include "pagerunner/PageBuildRest.h"

#include <QCoreApplication>
#include <QEvent>

#include <utility>

namespace {

bool isOperatorInput(QEvent::Type type) {
    switch (type) {
    case QEvent::KeyPress:
    case QEvent::ShortcutOverride:
    case QEvent::InputMethod:
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick:
    case QEvent::TouchBegin:
    case QEvent::TabletPress:
    case QEvent::Wheel:
        return true;
    default:
        return false;
    }
}

} // namespace

PageBuildRest::PageBuildRest() {
    turn_.setSingleShot(true);
    connect(&turn_, &QTimer::timeout, this, &PageBuildRest::complete);
}

PageBuildRest::~PageBuildRest() {
    if (rest_)
        QCoreApplication::instance()->removeEventFilter(this);
}

void PageBuildRest::hold(QWidget* page, std::function<void()> buildRest) {
    complete();
    if (!buildRest)
        return;
    rest_ = std::move(buildRest);
    window_ = page && page->isVisible() ? page->window() : nullptr;
    QCoreApplication::instance()->installEventFilter(this);
    turn_.start(window_ ? paintWaitMs : 0);
}

void PageBuildRest::complete() {
    if (!rest_)
        return;
    turn_.stop();
    QCoreApplication::instance()->removeEventFilter(this);
    // Taken first, so that what the rest's build calls does not start it again.
    const std::function<void()> rest = std::exchange(rest_, nullptr);
    rest();
}

// The input goes on to its target once the page it meets is whole. The window's paint comes
// from a timer of the platform, so the rest's turn starts only after it.
bool PageBuildRest::eventFilter(QObject* watched, QEvent* event) {
    if (isOperatorInput(event->type())) {
        complete();
    } else if (window_ && event->type() == QEvent::Paint && watched->isWidgetType() &&
               static_cast<QWidget*>(watched)->window() == window_) {
        window_ = nullptr;
        turn_.start(0);
    }
    return QObject::eventFilter(watched, event);
}
