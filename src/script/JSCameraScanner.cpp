#include "script/JSCameraScanner.h"

#include "pagerunner/ViewController.h"
#include "script/TarvoJSPage.h"

#include <QTimer>

namespace {

constexpr int kCloseDelayMs = 300;

} // namespace

JSCameraScanner::JSCameraScanner(const QJSValue& page)
    : jsPage_(qobject_cast<TarvoJSPage*>(page.toQObject())) {}

QObject* JSCameraScanner::jsPage() const {
    return jsPage_.data();
}

void JSCameraScanner::show() {
    if (ViewController* controller = jsPage_ ? TarvoJSPage::getViewController() : nullptr)
        controller->jsOpenScanCarema();
}

bool JSCameraScanner::isShow() const {
    const ViewController* controller = jsPage_ ? TarvoJSPage::getViewController() : nullptr;
    return controller && controller->jsCaremaISShow();
}

void JSCameraScanner::close() {
    if (!isShow())
        return;
    QPointer<ViewController> controller = TarvoJSPage::getViewController();
    QTimer::singleShot(kCloseDelayMs, controller, [controller] { controller->jsCloseScanCarema(); });
}
