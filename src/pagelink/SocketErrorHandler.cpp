#include "pagelink/SocketErrorHandler.h"

#include "core/AlertCaller.h"
#include "core/Globe.h"
#include "core/Logging.h"
#include "core/MessageFile.h"
#include "core/NotificationCenter.h"
#include "core/Tools.h"
#include "pagelink/BatchRstService.h"
#include "pagelink/GpsReports.h"
#include "pagelink/PageStreamGlobe.h"
#include "pagelink/RequestFlow.h"
#include "pagelink/StoredPageNames.h"
#include "pagelink/TCPSocketClient.h"
#include "platform/AsyncSocket.h"
#include "platform/ProgressOverlay.h"

#include <cerrno>

namespace {

const QString kTimeoutDomain = QStringLiteral("AsyncSocketErrorDomain");
const QString kPosixDomain = QStringLiteral("NSPOSIXErrorDomain");

// Linux numbers the network errors differently from the terminals the servers know; the codes
// shown and sent keep the numbers those terminals report for the same failure.
int reportedPosixCode(int code) {
    switch (code) {
    case ECONNREFUSED:
        return 61;
    case ETIMEDOUT:
        return 60;
    case EHOSTUNREACH:
        return 65;
    case ENETUNREACH:
        return 51;
    case ENETDOWN:
        return 50;
    case ECONNRESET:
        return 54;
    case ECONNABORTED:
        return 53;
    case EMSGSIZE:
        return 40;
    case EBADMSG:
        return 94;
    default:
        return code;
    }
}

void removePageOverlays() {
    QWidget* content = Globe::getInstall()->contentView.get().data();
    QWidget* holder = content ? content->parentWidget() : nullptr;
    if (!holder)
        return;
    for (ProgressOverlay* overlay : holder->findChildren<ProgressOverlay*>(Qt::FindDirectChildrenOnly)) {
        overlay->hide(false);
        overlay->deleteLater();
    }
}

} // namespace

SocketErrorHandler::SocketErrorHandler(TCPSocketClient& client) : client_(client) {}

std::function<void()>& SocketErrorHandler::networkCheck() {
    return TCPSocketClient::getInstall()->offlineServices.networkCheck;
}

std::function<bool(const QByteArray&)>& SocketErrorHandler::saveToBatchFile() {
    return TCPSocketClient::getInstall()->offlineServices.saveToBatchFile;
}

QString SocketErrorHandler::errorCodeOf(const SocketError& error) {
    if (error.domain == kTimeoutDomain && error.code == SocketError::writeTimeout)
        return QStringLiteral("0001");
    if (error.domain == kTimeoutDomain && error.code == SocketError::readTimeout)
        return QStringLiteral("0003");
    return QString::number(error.domain == kPosixDomain ? reportedPosixCode(error.code) : error.code);
}

SocketError SocketErrorHandler::refusedAnswer(bool tooLarge) {
    if (tooLarge)
        return {kPosixDomain, EMSGSIZE, QStringLiteral("answer too large")};
    return {kPosixDomain, EBADMSG, QStringLiteral("unreadable answer")};
}

QString SocketErrorHandler::titleFor(const QString& errorCode) {
    const char* fallback = errorCode == QStringLiteral("0001")   ? "write_timeout_error"
                           : errorCode == QStringLiteral("0003") ? "read_timeout_error"
                                                                 : nullptr;
    if (!fallback)
        return Tools::getLocalizedString(QStringLiteral("cant_message"));
    const auto& messages = MessageFile::getInstance()->messageDic();
    const QString stored = messages ? messages->value(errorCode).toString() : QString();
    return stored.isEmpty() ? Tools::getLocalizedString(QString::fromLatin1(fallback)) : stored;
}

// A stored record that failed can always be left for the stored pages, whatever the setting.
int SocketErrorHandler::dialogKind() {
    BatchRstService* service = BatchRstService::getInstall();
    const bool mayLeave =
        Globe::getInstall()->isShowBatchBT ||
        service->turnFor(RecordRoad::StoreFailed, TCPSocketClient::getInstall()->currentRequestUrl) ==
            RecordTurn::Leave;
    // The batch folder is walked only when its button may show.
    return mayLeave && service->isExistZqkFileInBatchDir() ? 3 : 1;
}

AlertCaller SocketErrorHandler::dialogCaller() {
    Globe* globe = Globe::getInstall();
    return globe->isSendBatch && globe->isInBatchSendController ? AlertCaller::batchSendScreen
                                                                : AlertCaller::serverLink;
}

bool SocketErrorHandler::showOfflinePage(const QString& name) {
    const std::optional<QString> file = StoredPageNames::offlinePageOf(name);
    BatchRstService* service = BatchRstService::getInstall();
    if (!file || !service->isExistFileInBatchPath(*file))
        return false;
    const std::optional<QByteArray> page =
        service->readBatchMenu(*BatchRstService::storedPagesFolder() + QLatin1Char('/') + *file);
    return page && service->showCachePage(*page);
}

void SocketErrorHandler::didDisconnect(const SocketError& error) {
    qCWarning(lcPageLink).noquote()
        << QStringLiteral("request to %1:%2 failed:").arg(client_.serverIP).arg(client_.serverPort)
        << error.domain << error.code << error.text;
    Globe* globe = Globe::getInstall();
    const bool wasDownload = globe->isPreviousDownloadFileRequest;
    resetTransfer();
    settleBackgroundWork();
    goOffline();
    if (globe->isSendingGPSException) {
        TCPSocketClient::removeLoadingOverlay(true);
        RequestFlow::gpsReportFailed();
        // What waited for the report goes now, as it would after the report's answer.
        client_.sendParkedRequest();
        return;
    }
    if (goOfflineByItself())
        return;
    askOrResend(error, wasDownload);
}

void SocketErrorHandler::resetTransfer() {
    client_.close();
    Globe* globe = Globe::getInstall();
    if (QTimer* splash = globe->splashTimer.get().data()) {
        splash->stop();
        splash->deleteLater();
    }
    globe->splashTimer = QPointer<QTimer>();
    RequestFlow::failed();
    if (client_.isProgressViewShow)
        client_.dismissProgressAlert();
}

void SocketErrorHandler::settleBackgroundWork() {
    Globe* globe = Globe::getInstall();
    if (QThread* sending = globe->gpsFileThread.get().data(); sending && !sending->isFinished())
        sending->requestInterruption();
    globe->gpsFileThread = QPointer<QThread>();
    const bool gpsReport = globe->isSendGPS;
    BatchRstService::getInstall()->headFailed();
    RequestFlow::backgroundRequestFailed();
    if (gpsReport)
        gpsReports::gpsDataOperation();
}

void SocketErrorHandler::goOffline() {
    Globe* globe = Globe::getInstall();
    client_.isCacheDialog = false;
    globe->isCacheDialog = false;
    globe->isOnLine = false;
    startNetworkCheck();
}

// The flag is claimed atomically, since the check loop clears it on its own thread: one check
// thread runs at most. The thread gets its own copy of the check and leaves the client alone.
void SocketErrorHandler::startNetworkCheck() {
    Globe* globe = Globe::getInstall();
    bool running = false;
    if (!globe->isOpenCheckNetWork || !globe->isChickingNetWork.compare_exchange_strong(running, true))
        return;
    TCPSocketClient* client = TCPSocketClient::getInstall();
    QThread* check = client->networkCheck.start(
        [check = client->offlineServices.networkCheck] { TCPSocketClient::checkNetWorkMode(check); });
    globe->netWorkCheckThread = QPointer<QThread>(check);
}

bool SocketErrorHandler::goOfflineByItself() {
    Globe* globe = Globe::getInstall();
    if (!BatchRstService::getInstall()->isExistZqkFileInBatchDir())
        return false;
    TCPSocketClient::removeLoadingOverlay(true);
    if (globe->autoBath.get().toInt() != 1 || globe->isSendingBatchData)
        return false;
    const std::optional<bool> stored = storeFailedCommit();
    const QString named = globe->batchFileOccurException.get();
    // A commit that could not be kept leaves its form as typed, for the same Save once there is room.
    if (stored != false && !showOfflinePage(named.isEmpty() ? QStringLiteral("file://batchmenu") : named))
        client_.batchJob();
    RequestFlow::ended();
    if (stored)
        Tools::showTextToast(*stored ? QStringLiteral("Save Succeed") : QStringLiteral("Save Fail"));
    return true;
}

// The stored page takes the place of the form, so a commit that failed is kept as an offline save
// keeps it, and as the error dialog's batch job would; nothing when the request was no commit.
std::optional<bool> SocketErrorHandler::storeFailedCommit() {
    // Taken once: the batch sending delivers it from now on.
    const std::optional<QString> commit = client_.takeFailedCommit();
    if (!commit)
        return std::nullopt;
    return saveToBatchFile()(commit->toUtf8());
}

void SocketErrorHandler::askOperator() {
    client_.endedInFailureDialog_ = true;
    Globe::getInstall()->showAlertDialog(client_.alertMessageTitle, client_.alertMessageValue, dialogKind(),
                                         dialogCaller());
}

void SocketErrorHandler::askOrResend(const SocketError& error, bool wasDownload) {
    Globe* globe = Globe::getInstall();
    const bool lastTry = globe->connectRetry_count < 1;
    if (lastTry)
        removePageOverlays();
    client_.errorCode = errorCodeOf(error);
    if (lastTry) {
        client_.alertMessageTitle = titleFor(client_.errorCode);
        client_.alertMessageValue = QStringLiteral("ErrorCode:") + client_.errorCode;
        askOperator();
        return;
    }
    RequestFlow::prepareResend(wasDownload);
    qCInfo(lcPageLink) << "resending with error code" << client_.errorCode << "; resends left"
                       << globe->connectRetry_count.load();
    client_.sendDataToServer();
}
