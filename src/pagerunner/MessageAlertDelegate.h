#pragma once

#include "controls/AlertViewDelegate.h"

#include <QObject>

class ViewController;

// Hands the button presses of a page controller's message alerts to that controller.
class MessageAlertDelegate : public QObject, public AlertViewDelegate {
    Q_OBJECT
public:
    explicit MessageAlertDelegate(ViewController* controller);
    void alertView(Message* alertView, int clickedButtonAtIndex) override;

private:
    ViewController* controller_;
};
