/*
 * Remembers the first left tap that ends inside a locked button and replays it after the lock.
 * hold() puts this object as an event filter on the buttons, eventFilter() records the tap, and
 * release() takes the filters off before it queues the press.
 */
#include "pagerunner/HeldTaps.h"

#include "controls/Button.h"
#include "core/Logging.h"

#include <QMouseEvent>

HeldTaps::HeldTaps(std::function<void(Button*)> press, QObject* parent)
    : QObject(parent), press_(std::move(press)) {}

void HeldTaps::hold(const QList<QWidget*>& controls) {
    for (QWidget* control : controls) {
        if (auto* button = qobject_cast<Button*>(control)) {
            button->installEventFilter(this);
            held_.append(button);
        }
    }
}

void HeldTaps::release() {
    for (const QPointer<Button>& button : std::as_const(held_))
        if (button)
            button->removeEventFilter(this);
    held_.clear();
    // Emptied here so that the next hold can record a tap of its own.
    const QPointer<Button> tapped = std::exchange(tapped_, nullptr);
    if (!tapped)
        return;
    // Queued: the hint that held the tap finishes its own ending first.
    QMetaObject::invokeMethod(
        this,
        [this, tapped] {
            if (tapped)
                press_(tapped);
        },
        Qt::QueuedConnection);
}

bool HeldTaps::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() != QEvent::MouseButtonRelease || tapped_)
        return false;
    // The cast relies on hold() installing this filter on Button objects only.
    auto* button = static_cast<Button*>(watched);
    const auto* release = static_cast<QMouseEvent*>(event);
    // The filter sees the release before the disabled button ignores it.
    if (!button->isEnabled() && release->button() == Qt::LeftButton &&
        button->rect().contains(release->position().toPoint())) {
        qCInfo(lcPageRunner) << "a button tapped while a hint sounds is pressed when it ends";
        tapped_ = button;
    }
    return false;
}
