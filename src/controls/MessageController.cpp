#include "controls/MessageController.h"

#include "controls/MainScreen.h"
#include "core/Globe.h"
#include "core/NotificationCenter.h"
#include "core/RWFile.h"
#include "core/Tools.h"
#include "pagelink/MessageEntity.h"

namespace {

// A configuration key set to "#invalid" takes the alert's matching button away.
bool offersButtonFor(const QString& key) {
    return RWFile::getInstance()->readSiglePropertiesFromFile(key).toString() != QLatin1String("#invalid");
}

} // namespace

MessageController* MessageController::initMessage(const std::shared_ptr<MessageEntity>& entity) {
    auto* alert = new MessageController(entity);
    auto* controller = qobject_cast<QWidget*>(Globe::getInstall()->viewController.get().data());
    alert->present(controller ? controller : MainScreen::keyWindow());
    return alert;
}

QString MessageController::messageLine(const MessageEntity& entity) {
    return entity.value.isEmpty() ? QString() : QStringLiteral("ErrorCode:%1").arg(entity.value);
}

MessageController::MessageController(const std::shared_ptr<MessageEntity>& entity)
    : AlertPanel(entity->title, messageLine(*entity)), messageEntity(entity) {
    if (offersButtonFor(QStringLiteral("F2URLSetting")))
        addPostingAction(QStringLiteral("close"), QStringLiteral("tarvo_viewcontroller_msg_close"));
    addPostingAction(QStringLiteral("cant_retry"), QStringLiteral("tarvo_viewcontroller_msg_retry"));
    if (offersButtonFor(QStringLiteral("Error_F1_key")))
        addPostingAction(QStringLiteral("cant_set"), QStringLiteral("tarvo_viewcontroller_msg_set"));
}

void MessageController::addPostingAction(const QString& key, const QString& notification) {
    addAction(Tools::getLocalizedString(key),
              [notification] { NotificationCenter::defaultCenter().post(notification); });
}
