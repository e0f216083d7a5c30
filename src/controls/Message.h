#pragma once

#include "controls/AlertPanel.h"

#include <QPointer>

#include <memory>

struct MessageEntity;

// A server message shown as an alert view with its three buttons close, retry and settings
// (indexes 0, 1 and 2), which reach the delegate; the caller sets the delegate and shows it.
class Message : public AlertPanel {
    Q_OBJECT
public:
    static Message* initMessage(const std::shared_ptr<MessageEntity>& entity);

    // The delegate object must implement AlertViewDelegate.
    void setDelegate(QObject* delegate) { delegate_ = delegate; }
    void show(QWidget* host) { present(host); }

    std::shared_ptr<MessageEntity> messageEntity;

private:
    explicit Message(const std::shared_ptr<MessageEntity>& entity);
    void clicked(int index);

    QPointer<QObject> delegate_;
};
