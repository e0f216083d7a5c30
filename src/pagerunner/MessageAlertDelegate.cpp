/*
 * Forwards a clicked button's index to the controller, which is also the parent and so deletes
 * this delegate.
 */
#include "pagerunner/MessageAlertDelegate.h"

#include "pagerunner/ViewController.h"

MessageAlertDelegate::MessageAlertDelegate(ViewController* controller)
    : QObject(controller), controller_(controller) {}

void MessageAlertDelegate::alertView(Message* /*alertView*/, int clickedButtonAtIndex) {
    controller_->alertViewClickedButtonAtIndex(clickedButtonAtIndex);
}
