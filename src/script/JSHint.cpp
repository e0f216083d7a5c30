#include "script/JSHint.h"

#include "pagelink/HintEntity.h"
#include "pagerunner/ViewController.h"
#include "script/TarvoJSPage.h"

#include <QJSEngine>

JSHint::JSHint(std::shared_ptr<HintEntity> entity, QObject* owner) : QObject(owner), hintEntity(entity) {
    QJSEngine::setObjectOwnership(this, QJSEngine::CppOwnership);
}

void JSHint::play() {
    ViewController* controller = TarvoJSPage::getViewController();
    if (const std::shared_ptr<HintEntity> hint = hintEntity.lock(); hint && controller)
        controller->jsPlayHint(hint);
}
