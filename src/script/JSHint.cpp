/*
 * Passes the hint to the page controller in charge; without a controller, or with the hint gone,
 * nothing happens.
 */
#include "script/JSHint.h"

#include "pagelink/HintEntity.h"
#include "script/PageScriptHost.h"
#include "script/TarvoJSPage.h"

JSHint::JSHint(std::shared_ptr<HintEntity> entity) : hintEntity(entity) {}

void JSHint::play() {
    PageScriptHost* host = TarvoJSPage::getViewController();
    if (const std::shared_ptr<HintEntity> hint = hintEntity.lock(); hint && host)
        host->jsPlayHint(hint);
}
