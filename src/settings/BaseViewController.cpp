/*
 * Turns Qt's show and hide events into one load followed by repeated appear and disappear calls,
 * passing over spontaneous events, which come from the window system.
 */
#include "settings/BaseViewController.h"

#include <QShowEvent>

BaseViewController::BaseViewController(QWidget* parent) : QWidget(parent) {}

void BaseViewController::loadViewIfNeeded() {
    if (viewLoaded_)
        return;
    // Set before the hook, so a nested call from inside viewDidLoad returns at once instead of
    // loading twice.
    viewLoaded_ = true;
    viewDidLoad();
}

void BaseViewController::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    if (event->spontaneous())
        return;
    loadViewIfNeeded();
    viewWillAppear(false);
}

void BaseViewController::hideEvent(QHideEvent* event) {
    QWidget::hideEvent(event);
    if (!event->spontaneous())
        viewWillDisappear(false);
}
