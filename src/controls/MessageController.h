#pragma once

#include "controls/AlertPanel.h"

#include <memory>

struct MessageEntity;

// A server message shown as an alert whose actions post the page controller's close, retry and
// settings notifications; presented at once over the page controller in charge.
class MessageController : public AlertPanel {
    Q_OBJECT
public:
    static MessageController* initMessage(const std::shared_ptr<MessageEntity>& entity);

    std::shared_ptr<MessageEntity> messageEntity;

    // The alert's message line: "ErrorCode:" and the message code, or empty without one.
    static QString messageLine(const MessageEntity& entity);

private:
    explicit MessageController(const std::shared_ptr<MessageEntity>& entity);
    void addPostingAction(const QString& key, const QString& notification);
};
