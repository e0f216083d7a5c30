// TCPSocketClient: the transfer progress alert of uploads and downloads.
#include "pagelink/TCPSocketClient.h"

#include "core/Globe.h"
#include "core/Seam.h"
#include "pagelink/ProgressAlert.h"

namespace {

// Null when the controller is gone or is not a widget; the alert is then shown without a host.
QWidget* pageHost() {
    return qobject_cast<QWidget*>(Globe::getInstall()->viewController.get().data());
}

} // namespace

ProgressAlert* TCPSocketClient::progressAlert() const {
    return ProgressAlert::of(progressAlertView);
}

// The previous alert is dismissed first, so two never stand together. An upload also hides the
// loading overlay, while a download leaves it alone.
void TCPSocketClient::showProgressAlert(const QString& title, const QString& message, bool download) {
    Globe* globe = Globe::getInstall();
    if (ProgressAlert* shown = progressAlert())
        shown->dismiss();
    if (!download) {
        if (QWidget* overlay = globe->mProgress.get().data())
            overlay->hide();
    }
    isProgressViewShow = true;
    globe->isProgressAlertShow = true;
    if (ProgressAlerts* alerts = Seam<ProgressAlerts>::get())
        progressAlertView = alerts->show(title, message, download, pageHost());
}

void TCPSocketClient::dismissProgressAlert() {
    Globe* globe = Globe::getInstall();
    isProgressViewShow = false;
    globe->isProgressAlertShow = false;
    if (ProgressAlert* shown = progressAlert())
        shown->dismiss();
    progressAlertView.clear();
    // While connection retries are left the loading overlay stays, as the request is still being
    // tried.
    if (globe->connectRetry_count <= 0)
        removeLoadingOverlay(true);
}

// The label is taken from progressLable as it stands, so callers must set it before calling.
void TCPSocketClient::updateProgress(double fraction) {
    if (ProgressAlert* shown = progressAlert())
        shown->setProgress(fraction, progressLable);
}
