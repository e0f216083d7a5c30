#include "script/JSHint.h"

#include "pagelink/HintEntity.h"
#include "pagerunner/ViewController.h"
#include "script/TarvoJSPage.h"

JSHint::JSHint(std::shared_ptr<HintEntity> entity) : hintEntity(entity) {}

void JSHint::play() {
    ViewController* controller = TarvoJSPage::getViewController();
    if (const std::shared_ptr<HintEntity> hint = hintEntity.lock(); hint && controller)
        controller->jsPlayHint(hint);
}
