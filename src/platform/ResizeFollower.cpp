/*
 * Calls a layout function with a widget's new size, from an event filter that is a child of the
 * owner, so that the following ends when the owner is destroyed.
 */
#include "platform/ResizeFollower.h"

#include <QEvent>

void ResizeFollower::follow(QWidget* watched, QObject* owner, LayOut layOut) {
    if (watched)
        new ResizeFollower(watched, owner, std::move(layOut));
}

void ResizeFollower::cover(QWidget* window, QWidget* overlay) {
    if (!window)
        return;
    overlay->setGeometry(window->rect());
    follow(window, overlay,
           [overlay](const QSize& size) { overlay->setGeometry(QRect(QPoint(0, 0), size)); });
}

ResizeFollower::ResizeFollower(QWidget* watched, QObject* owner, LayOut layOut)
    : QObject(owner), watched_(watched), layOut_(std::move(layOut)) {
    watched->installEventFilter(this);
}

bool ResizeFollower::eventFilter(QObject* watched, QEvent* event) {
    if (watched == watched_ && event->type() == QEvent::Resize)
        layOut_(watched_->size());
    // False lets the resize go on to the widget itself.
    return false;
}
