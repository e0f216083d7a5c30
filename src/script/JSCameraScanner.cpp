/*
 * Passes a script's camera calls on to the page controller in charge, which is looked up afresh at
 * each call.
 */
#include "script/JSCameraScanner.h"

#include "script/PageScriptHost.h"
#include "script/TarvoJSPage.h"

#include <QTimer>
#include <QWidget>

namespace {

constexpr int kCloseDelayMs = 300;

} // namespace

JSCameraScanner::JSCameraScanner(const QJSValue& page)
    : jsPage_(qobject_cast<TarvoJSPage*>(page.toQObject())) {}

QObject* JSCameraScanner::jsPage() const {
    return jsPage_.data();
}

void JSCameraScanner::show() {
    if (PageScriptHost* host = jsPage_ ? TarvoJSPage::getViewController() : nullptr)
        host->jsOpenScanCarema();
}

bool JSCameraScanner::isShow() const {
    const PageScriptHost* host = jsPage_ ? TarvoJSPage::getViewController() : nullptr;
    return host && host->jsCaremaISShow();
}

void JSCameraScanner::close() {
    if (!isShow())
        return;
    QWidget* page = TarvoJSPage::getViewController()->pageView();
    // The page widget is the timer's context, so the close is dropped if the widget is deleted
    // during the delay. The host is found again from the widget instead of being carried across
    // the wait.
    QTimer::singleShot(kCloseDelayMs, page, [page] {
        if (PageScriptHost* host = PageScriptHost::of(page))
            host->jsCloseScanCarema();
    });
}
