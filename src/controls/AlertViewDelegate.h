#pragma once

class Message;

// The receiver of a message alert view's button presses (the page controller).
class AlertViewDelegate {
public:
    virtual ~AlertViewDelegate() = default;
    // Index 0 close, 1 retry, 2 settings.
    virtual void alertView(Message* alertView, int clickedButtonAtIndex) = 0;
};
