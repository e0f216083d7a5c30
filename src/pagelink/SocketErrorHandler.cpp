#include "pagelink/SocketErrorHandler.h"

#include "core/DataRoot.h"
#include "core/ErrorDialog.h"
#include "core/Globe.h"
#include "core/Logging.h"
#include "core/MessageFile.h"
#include "core/NotificationCenter.h"
#include "core/SafePath.h"
#include "core/Tools.h"
#include "devices/GPSModel.h"
#include "pagelink/BatchRstService.h"
#include "pagelink/PageStreamGlobe.h"
#include "pagelink/RequestFlow.h"
#include "pagelink/TCPSocketClient.h"
#include "platform/AsyncSocket.h"
#include "platform/ProgressOverlay.h"

#include <QDir>
#include <QFile>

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

QString batchFolder() {
    return DataRoot::documentsFolder(QStringLiteral("Batchs")) + QLatin1Char('/') +
           Globe::getInstall()->batchPath.get();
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

std::function<void()>& SocketErrorHandler::showCacheList() {
    return TCPSocketClient::getInstall()->offlineServices.showCacheList;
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

bool SocketErrorHandler::hasCachedPages() {
    return !QDir(batchFolder())
                .entryList({QStringLiteral("*.zqk"), QStringLiteral("*.ZQK")}, QDir::Files)
                .isEmpty();
}

int SocketErrorHandler::dialogKind() {
    return hasCachedPages() && Globe::getInstall()->isShowBatchBT ? 3 : 1;
}

AlertCaller SocketErrorHandler::dialogCaller() {
    Globe* globe = Globe::getInstall();
    return globe->isSendBatch && globe->isInBatchSendController ? AlertCaller::batchSendScreen
                                                                : AlertCaller::serverLink;
}

QString SocketErrorHandler::storedPageFile(const QString& pageName) {
    QString name = pageName;
    const QStringList parts = name.split(QStringLiteral("://"));
    if (parts.size() == 2)
        name = parts[1];
    if (!name.toUpper().endsWith(QStringLiteral(".ZQK")))
        name += QStringLiteral(".zqk");
    return SafePath::fileIn(batchFolder(), name).value_or(QString());
}

bool SocketErrorHandler::showStoredPage(TCPSocketClient& client, const QString& path) {
    QFile file(path);
    if (path.isEmpty() || !file.open(QIODevice::ReadOnly)) {
        qCWarning(lcPageLink) << "cannot read the stored page" << path;
        return false;
    }
    const PageArray page = PageStreamGlobe::decodePage(client.pageDecoder, file.readAll()).page;
    RequestFlow::storedPageShown();
    NotificationCenter::defaultCenter().post(Globe::getInstall()->CENTER_SOCKET_COMPLETE.get(), page);
    return true;
}

void SocketErrorHandler::didDisconnect(const SocketError& error) {
    qCWarning(lcPageLink) << "request failed:" << error.domain << error.code << error.text;
    Globe* globe = Globe::getInstall();
    const bool wasDownload = globe->isPreviousDownloadFileRequest;
    resetTransfer();
    settleBackgroundWork();
    goOffline();
    if (globe->isSendingGPSException) {
        TCPSocketClient::removeLoadingOverlay(true);
        globe->isSendingGPSException = false;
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
    RequestFlow::backgroundRequestFailed();
    if (gpsReport)
        GPSModel::getInstall()->gpsDataOperation();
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
    if (!hasCachedPages())
        return false;
    TCPSocketClient::removeLoadingOverlay(true);
    if (globe->autoBath.get().toInt() != 1 || globe->isSendingBatchData)
        return false;
    const QString named = globe->batchFileOccurException.get();
    const QString path = storedPageFile(named.isEmpty() ? QStringLiteral("file://batchmenu") : named);
    if (path.isEmpty() || !QFile::exists(path) || !showStoredPage(client_, path))
        client_.batchJob();
    RequestFlow::ended();
    return true;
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
        globe->showAlertDialog(client_.alertMessageTitle, client_.alertMessageValue, dialogKind(),
                               dialogCaller());
        return;
    }
    RequestFlow::prepareResend(wasDownload);
    qCInfo(lcPageLink) << "resending with error code" << client_.errorCode << "; resends left"
                       << globe->connectRetry_count.load();
    client_.sendDataToServer();
}
