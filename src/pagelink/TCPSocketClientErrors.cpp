// TCPSocketClient: the jobs of the error dialog's buttons, the offline page and the network check.
#include "pagelink/TCPSocketClient.h"

#include "core/Globe.h"
#include "core/Logging.h"
#include "core/NotificationCenter.h"
#include "pagelink/SocketErrorHandler.h"
#include "platform/ProgressOverlay.h"

#include <QFile>

void TCPSocketClient::showLoadingOverlay() {
    Globe* globe = Globe::getInstall();
    QWidget* content = globe->contentView.get().data();
    QWidget* holder = content ? content->parentWidget() : nullptr;
    if (!holder)
        return;
    ProgressOverlay* overlay = ProgressOverlay::showHUDAddedTo(holder, true);
    overlay->setLabelText(QStringLiteral("Loading"));
    globe->mProgress = QPointer<QWidget>(overlay);
}

void TCPSocketClient::commitRetryJob() {
    Globe* globe = Globe::getInstall();
    globe->isCommit = false;
    globe->isFirstRun = true;
    isClickRetry = true;
    if (globe->isBatchingException) {
        globe->isBatching = true;
        globe->isSendBatchSuccess = true;
        globe->hasMessage = false;
        globe->isSendingBatchData = true;
    }
    if (globe->isSendingGPSException)
        globe->isSendGPS = true;
    if (globe->isFileDownException)
        globe->isPreviousDownloadFileRequest = true;
    showLoadingOverlay();
    globe->delayRequestUrl = QString();
    reloadConnectRetryCount();
    sendDataToServer();
}

void TCPSocketClient::commitBatchJob() {
    Globe* globe = Globe::getInstall();
    globe->isCommit = false;
    globe->isFirstRun = true;
    globe->hasMessage = false;
    globe->isBatching = true;
    globe->isSendingGPSException = false;
    globe->isBatchingException = false;
    if (globe->isJustPageJump)
        globe->isJustPageJump = false;
    else
        SocketErrorHandler::saveToBatchFile()(currentRequestUrl.toUtf8());
    if (globe->isOpenZbarScan)
        NotificationCenter::defaultCenter().post(QStringLiteral("CLOSE_ZBAR"));
    batchJob();
}

void TCPSocketClient::commitSetJob() {
    Globe* globe = Globe::getInstall();
    globe->isCommit = false;
    globe->isFirstRun = true;
    globe->hasMessage = true;
    NotificationCenter::defaultCenter().post(QStringLiteral("SETTING_WINDOW"));
}

void TCPSocketClient::messageCloseJob(const QString& url) {
    sendDataToServer(addMessageCloseErrorCode(setURL(url)));
}

void TCPSocketClient::batchJob() {
    Globe* globe = Globe::getInstall();
    const QString named = globe->batchFileOccurException.get();
    const QString occurred = named.isEmpty() ? QString() : SocketErrorHandler::storedPageFile(named);
    const QString menu = SocketErrorHandler::storedPageFile(globe->batchMenuPath.get());
    if (!occurred.isEmpty() && QFile::exists(occurred) &&
        SocketErrorHandler::showStoredPage(*this, occurred)) {
        globe->isCommit = false;
    } else if (!globe->batchMenuPath.get().isEmpty() && QFile::exists(menu) &&
               SocketErrorHandler::showStoredPage(*this, menu)) {
        globe->isCommit = false;
    } else if (SocketErrorHandler::hasCachedPages()) {
        SocketErrorHandler::showCacheList()();
        globe->isCommit = false;
    }
}

void TCPSocketClient::checkNetWorkMode(const std::function<void()>& check) {
    if (Globe::getInstall()->isOpenCheckNetWork)
        check();
}
