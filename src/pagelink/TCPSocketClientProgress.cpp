// TCPSocketClient: the transfer progress alert of uploads and downloads.
#include "pagelink/TCPSocketClient.h"

#include "controls/AlertPanel.h"
#include "core/Globe.h"
#include "core/Tools.h"

#include <QLabel>
#include <QProgressBar>
#include <QVBoxLayout>

namespace {

constexpr int kBarRange = 1000;

QWidget* pageHost() {
    return qobject_cast<QWidget*>(Globe::getInstall()->viewController.get().data());
}

} // namespace

void TCPSocketClient::showProgressAlert(const QString& title, const QString& message, bool download) {
    Globe* globe = Globe::getInstall();
    if (progressAlert)
        progressAlert->dismiss();
    auto* alert = new AlertPanel(title, message);
    auto* holder = new QWidget();
    auto* column = new QVBoxLayout(holder);
    column->setContentsMargins(0, download ? 8 : 0, 0, 8);
    auto* bar = new QProgressBar(holder);
    bar->setRange(0, kBarRange);
    bar->setValue(0);
    bar->setTextVisible(false);
    bar->setFixedHeight(6);
    auto* label = new QLabel(holder);
    label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    column->addWidget(bar);
    column->addWidget(label);
    if (!download) {
        if (QWidget* overlay = globe->mProgress.get().data())
            overlay->hide();
    }
    alert->addContent(holder);
    progressAlert = alert;
    progressView = bar;
    progressViewMsg = label;
    isProgressViewShow = true;
    globe->isProgressAlertShow = true;
    alert->present(pageHost());
}

void TCPSocketClient::dismissProgressAlert() {
    Globe* globe = Globe::getInstall();
    isProgressViewShow = false;
    globe->isProgressAlertShow = false;
    if (progressAlert)
        progressAlert->dismiss();
    progressAlert.clear();
    progressView.clear();
    progressViewMsg.clear();
    if (globe->connectRetry_count <= 0)
        removeLoadingOverlay(true);
}

void TCPSocketClient::updateProgress(double fraction) {
    if (progressViewMsg)
        progressViewMsg->setText(progressLable);
    if (progressView)
        progressView->setValue(int(qBound(0.0, fraction, 1.0) * kBarRange));
}
