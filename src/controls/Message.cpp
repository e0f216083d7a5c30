/*
 * Builds an alert from a server message and reports the pressed button to the delegate by its
 * index.
 */
#include "controls/Message.h"

#include "controls/AlertViewDelegate.h"
#include "controls/MessageController.h"
#include "core/Tools.h"
#include "pagelink/MessageEntity.h"

Message* Message::initMessage(const std::shared_ptr<MessageEntity>& entity) {
    return new Message(entity);
}

Message::Message(const std::shared_ptr<MessageEntity>& entity)
    : AlertPanel(entity->title, MessageController::messageLine(*entity)), messageEntity(entity) {
    // The position in this list is the index the delegate receives, so reordering the keys changes
    // what it is told.
    const QStringList keys = {QStringLiteral("close"), QStringLiteral("cant_retry"),
                              QStringLiteral("cant_set")};
    for (int index = 0; index < keys.size(); ++index)
        addAction(Tools::getLocalizedString(keys.at(index)), [this, index] { clicked(index); });
}

void Message::clicked(int index) {
    // Without a delegate, or once it has been destroyed, the click has no effect.
    if (auto* delegate = dynamic_cast<AlertViewDelegate*>(delegate_.data()))
        delegate->alertView(this, index);
}
