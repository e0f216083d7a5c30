// TCPSocketClient: the jobs of the error dialog's buttons, the offline page and the network check.
#include "pagelink/TCPSocketClient.h"

#include "core/Globe.h"
#include "core/Logging.h"
#include "core/NotificationCenter.h"
#include "pagelink/BatchRstService.h"
#include "pagelink/RequestFlow.h"
#include "pagelink/SocketErrorHandler.h"
#include "platform/ProgressOverlay.h"

// The overlay is laid over the parent of the content view. Without a content view or a parent
// nothing is shown and Globe's pointer stays as it was; otherwise the pointer lets
// removeLoadingOverlay find the overlay later.
void TCPSocketClient::showLoadingOverlay(const QString& label) {
    Globe* globe = Globe::getInstall();
    QWidget* content = globe->contentView.get().data();
    QWidget* holder = content ? content->parentWidget() : nullptr;
    if (!holder)
        return;
    ProgressOverlay* overlay = ProgressOverlay::showHUDAddedTo(holder, true);
    overlay->setLabelText(label);
    globe->mProgress = QPointer<QWidget>(overlay);
}

// isClickRetry must be set before the send, which uses it up. The call without a url makes
// writeRequest send mLastUrl again.
void TCPSocketClient::commitRetryJob() {
    RequestFlow::prepareRetry();
    isClickRetry = true;
    showLoadingOverlay();
    sendDataToServer();
}

void TCPSocketClient::commitBatchJob() {
    Globe* globe = Globe::getInstall();
    RequestFlow::prepareStoreAfterFailure();
    // A stored record that failed stays where it stands, for the network check; it is not stored
    // a second time.
    BatchRstService* service = BatchRstService::getInstall();
    // The order decides: a record told to stay is left at the head even during a page jump, a page
    // jump uses up its flag and stores nothing, and only then does Go write the request to the
    // batch file. The offline page is tried in each case.
    const RecordTurn turn = service->turnFor(RecordRoad::StoreFailed, currentRequestUrl);
    if (turn == RecordTurn::Leave)
        service->leaveHead(RecordRoad::StoreFailed, currentRequestUrl);
    else if (globe->isJustPageJump)
        globe->isJustPageJump = false;
    else if (turn == RecordTurn::Go)
        SocketErrorHandler::saveToBatchFile()(currentRequestUrl.toUtf8());
    if (globe->isOpenZbarScan)
        NotificationCenter::defaultCenter().post(QStringLiteral("CLOSE_ZBAR"));
    batchJob();
}

void TCPSocketClient::commitSetJob() {
    RequestFlow::endForSettings();
    NotificationCenter::defaultCenter().post(QStringLiteral("SETTING_WINDOW"));
}

// sendDataToServer clears endedInFailureDialog_ once a request is let through, so the dialog does
// not come back for a failure that a newer request has replaced.
void TCPSocketClient::showFailureDialogAgain() {
    if (endedInFailureDialog_ && Globe::getInstall()->hasMessage)
        SocketErrorHandler(*this).askOperator();
}

void TCPSocketClient::messageCloseJob(const QString& url) {
    sendDataToServer(addMessageCloseErrorCode(setURL(url)));
}

void TCPSocketClient::batchJob() {
    Globe* globe = Globe::getInstall();
    BatchRstService* service = BatchRstService::getInstall();
    const QString named = globe->batchFileOccurException.get();
    const auto showMenu = [service, globe] {
        const std::optional<QByteArray> menu = service->readBatchMenu(globe->batchMenuPath.get());
        return menu && service->showCachePage(*menu);
    };
    // Tried in turn until one shows: the page named by the exception, the batch menu, the cache
    // list. The request is ended only if one of them did; otherwise its state stays as it is.
    if ((!named.isEmpty() && SocketErrorHandler::showOfflinePage(named)) ||
        (service->isExistBatchMenuFile() && showMenu()) || service->showCacheList())
        RequestFlow::ended();
}

void TCPSocketClient::checkNetWorkMode(const std::function<void()>& check) {
    if (Globe::getInstall()->isOpenCheckNetWork)
        check();
}
