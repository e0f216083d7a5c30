/*
 * Gives a screen its life cycle on top of Qt's show and hide events: load once, lay out again if
 * the screen size changed, then appear and disappear. The size is shared through Globe, while each
 * screen remembers the size it was laid out for and so notices a change it missed while hidden.
 */
#include "controls/BaseViewController.h"

#include "core/Globe.h"

#include <QShowEvent>

namespace {

QSize screenSize() {
    const Globe* globe = Globe::getInstall();
    return {globe->screenWidth, globe->screenHight};
}

} // namespace

BaseViewController::BaseViewController(QWidget* parent) : QWidget(parent) {}

void BaseViewController::loadViewIfNeeded() {
    if (viewLoaded_)
        return;
    // Set before the call, so that viewDidLoad() may lead back here without loading twice.
    viewLoaded_ = true;
    viewDidLoad();
}

void BaseViewController::viewWillTransitionToSize(const QSize& size) {
    Globe* globe = Globe::getInstall();
    globe->screenWidth = size.width();
    globe->screenHight = size.height();
    // The shared size and this direction are updated before screenRotation(), so overrides read
    // the new values. A square counts as portrait.
    direction_ = size.width() > size.height() ? landscape : portrait;
    laidOutFor_ = size;
    missedScreenChange_ = false;
    screenRotation(float(size.width()), float(size.height()), direction_);
}

void BaseViewController::screenChangedBelow() {
    // Only noted here; the next show does the layout and clears the mark.
    missedScreenChange_ = true;
}

void BaseViewController::screenRotation(float /*width*/, float /*height*/, int /*direction*/) {}

bool BaseViewController::shouldAutorotate() const {
    const QVariantList actions = Globe::getInstall()->act_Array.get();
    // Positions past the end of the list count as off: 0, 0, 1 allows rotation through position 2,
    // while 0, 1 does not.
    const auto set = [&](int bit) { return bit < actions.size() && actions.at(bit).toInt() != 0; };
    return set(0) || set(2);
}

int BaseViewController::supportedInterfaceOrientations() const {
    return InterfaceOrientationMask::allButUpsideDown;
}

void BaseViewController::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    // Spontaneous events come from the window system, as when a minimised window returns, and do
    // not count as appearing.
    if (event->spontaneous())
        return;
    loadViewIfNeeded();
    // The first show just records the size, as no earlier layout needs redoing.
    if (!laidOutFor_.isValid())
        laidOutFor_ = screenSize();
    else if (missedScreenChange_ || laidOutFor_ != screenSize())
        viewWillTransitionToSize(screenSize());
    viewWillAppear(false);
}

void BaseViewController::hideEvent(QHideEvent* event) {
    QWidget::hideEvent(event);
    if (!event->spontaneous())
        viewWillDisappear(false);
}
