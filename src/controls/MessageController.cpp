/*
 * Builds an alert from a server message and presents it at once. Its buttons do not call anyone
 * directly: each posts a named notification, and Tools decides whether close and settings are
 * offered beside retry.
 */
#include "controls/MessageController.h"

#include "core/Globe.h"
#include "core/NotificationCenter.h"
#include "core/Tools.h"
#include "pagelink/MessageEntity.h"
#include "platform/MainScreen.h"

MessageController* MessageController::initMessage(const std::shared_ptr<MessageEntity>& entity) {
    auto* alert = new MessageController(entity);
    // The cast gives null when no controller is in charge or it is not a widget; the alert then
    // goes over the key window.
    auto* controller = qobject_cast<QWidget*>(Globe::getInstall()->viewController.get().data());
    alert->present(controller ? controller : MainScreen::keyWindow());
    return alert;
}

QString MessageController::messageLine(const MessageEntity& entity) {
    // A value of "105" gives "ErrorCode:105".
    return entity.value.isEmpty() ? QString() : QStringLiteral("ErrorCode:%1").arg(entity.value);
}

MessageController::MessageController(const std::shared_ptr<MessageEntity>& entity)
    : AlertPanel(entity->title, messageLine(*entity)), messageEntity(entity) {
    if (Tools::showSettingClose())
        addPostingAction(QStringLiteral("close"), QStringLiteral("tarvo_viewcontroller_msg_close"));
    addPostingAction(QStringLiteral("cant_retry"), QStringLiteral("tarvo_viewcontroller_msg_retry"));
    if (Tools::showSetting())
        addPostingAction(QStringLiteral("cant_set"), QStringLiteral("tarvo_viewcontroller_msg_set"));
}

void MessageController::addPostingAction(const QString& key, const QString& notification) {
    // The action captures only the notification's name, so it does not depend on the alert itself.
    addAction(Tools::getLocalizedString(key),
              [notification] { NotificationCenter::defaultCenter().post(notification); });
}
