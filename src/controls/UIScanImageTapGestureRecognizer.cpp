/*
 * Turns a press and release on a widget, or an image's own tapped signal, into one signal that
 * carries the recognizer. An image is not given the event filter, so its taps come by the signal
 * alone.
 */
#include "controls/UIScanImageTapGestureRecognizer.h"

#include "controls/HImage.h"

#include <QMouseEvent>

UIScanImageTapGestureRecognizer::UIScanImageTapGestureRecognizer(QWidget* view) : QObject(view), view_(view) {
    view->installEventFilter(this);
}

UIScanImageTapGestureRecognizer::UIScanImageTapGestureRecognizer(HImage* image)
    : QObject(image), view_(image) {
    connect(image, &HImage::tapped, this, [this] { emit tapped(this); });
}

bool UIScanImageTapGestureRecognizer::eventFilter(QObject* watched, QEvent* event) {
    if (watched != view_ || !view_->isEnabled())
        return false;
    if (event->type() == QEvent::MouseButtonPress) {
        pressed_ = true;
        // Consumed, so the widget's own press handling does not run.
        return true;
    }
    if (event->type() == QEvent::MouseButtonRelease && pressed_) {
        pressed_ = false;
        // A release outside the widget ends the press without a tap, yet is still consumed.
        if (view_->rect().contains(static_cast<QMouseEvent*>(event)->position().toPoint()))
            emit tapped(this);
        return true;
    }
    return false;
}
