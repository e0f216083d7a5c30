/*
 * Writes toasts and hints to the input log and returns at once; a null hint is accepted and logged
 * with an empty name or as "(default)".
 */
#include "pagerunner/InputFeedback.h"

#include "core/Logging.h"
#include "pagelink/HintEntity.h"

void InputFeedback::showToast(const QString& message, int seconds) {
    qCInfo(lcInput) << "toast for" << seconds << "s:" << message;
}

void InputFeedback::disptachHint(const std::shared_ptr<HintEntity>& hint) {
    qCInfo(lcInput) << "hint:" << (hint ? hint->name : QString());
}

void InputFeedback::doValidatorHint(const std::shared_ptr<HintEntity>& hint) {
    qCInfo(lcInput) << "validation hint:" << (hint ? hint->name : QStringLiteral("(default)"));
}
