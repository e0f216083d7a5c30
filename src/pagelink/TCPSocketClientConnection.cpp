// TCPSocketClient: the connection of each request, sending, parking and the socket's reports.
#include "pagelink/TCPSocketClient.h"

#include "core/Globe.h"
#include "core/Logging.h"
#include "core/RWFile.h"
#include "core/Tools.h"
#include "pagelink/BatchRstService.h"
#include "pagelink/File.h"
#include "pagelink/FileEntity.h"
#include "pagelink/ProgressAlert.h"
#include "pagelink/RequestFlow.h"
#include "pagelink/SendReceiveTime.h"
#include "pagelink/ServerConnection.h"
#include "pagelink/SocketErrorHandler.h"
#include "pagelink/TransferProgress.h"
#include "platform/AsyncSocket.h"
#include "platform/TapOrDrag.h"

#include <QDateTime>

#include <utility>

namespace {

// Used both when no connection can be started and when a request cannot be written; either way the
// failure goes through socketDidDisconnect, as a lost connection does.
constexpr int kCannotStartCode = 50;
const QString kPosixDomain = QStringLiteral("NSPOSIXErrorDomain");
const QByteArray kDownloadFailureMark = QByteArrayLiteral("\x01\r\n\t");
constexpr int kDownloadFailureMarkAt = 24;

double nowInSeconds() {
    return double(QDateTime::currentMSecsSinceEpoch()) / 1000.0;
}

// High byte first: the bytes 0x01 0x2C give 300. The cast to quint8 keeps a byte of 0x80 or more
// from turning negative. The caller must have checked that at + 1 lies within the chunk.
int frameWord(const QByteArray& chunk, int at) {
    return (quint8(chunk[at]) << 8) | quint8(chunk[at + 1]);
}

} // namespace

// The hooks capture this, so they must not be called once the client is gone.
// currentDownloadEncode answers 0 when no file or no file entity is set, which storeDownload takes
// as "store it as it came".
TCPSocketClient::TCPSocketClient() {
    RequestFlow::reloadResends();
    hooks.uploadStarted = [this](qsizetype) {
        showProgressAlert(Tools::getLocalizedString(QStringLiteral("file_upload_title")), QString(), false);
    };
    hooks.currentDownloadEncode = [] {
        const std::shared_ptr<File> file = Globe::getInstall()->currentDownloadFile.get();
        return file && file->fileEntity ? file->fileEntity->encode : 0;
    };
    hooks.downloadFramesComplete = [this] {
        updateProgress(1.0);
        showDownloadSaved();
    };
    hooks.downloadAnswerComplete = [this](char lastByte) {
        if (lastByte == '\x03') {
            currentDownloadFileSize = 0;
            downloadSize = 0;
        } else {
            progressLable = TransferProgress::downloadLabel(currentDownloadFileSize, currentDownloadFileSize);
        }
    };
}

TCPSocketClient::~TCPSocketClient() = default;

// With drop false the overlay is only hidden and Globe still points to it; with drop true it is
// deleted from the event loop and Globe's pointer is cleared at once.
void TCPSocketClient::removeLoadingOverlay(bool drop) {
    Globe* globe = Globe::getInstall();
    QWidget* overlay = globe->mProgress.get();
    if (!overlay)
        return;
    overlay->hide();
    if (drop) {
        overlay->deleteLater();
        globe->mProgress = QPointer<QWidget>();
    }
}

void TCPSocketClient::init(const QString& ip, int port, int timeoutSeconds) {
    serverIP = ip;
    serverPort = port;
    timeout = timeoutSeconds;
}

void TCPSocketClient::notifyAddressAndPortIsChanged(const QString& ip, int port) {
    serverIP = ip;
    serverPort = port;
}

// Address, port and time-out are read from Globe on each call, so a changed setting counts from
// the next request. A false return means nothing was started, and the caller has to report the
// failure.
bool TCPSocketClient::connect() {
    Globe* globe = Globe::getInstall();
    init(globe->ip, globe->port, globe->timeout);
    socket = std::make_unique<ServerConnection>(*this);
    // A plain pointer into the connection that socket owns. It has to be set anew whenever socket
    // is replaced, and close() clears it together with socket, or it would dangle.
    channel = socket.get();
    if (!socket->connectToHost(serverIP, serverPort)) {
        qCWarning(lcPageLink) << "cannot start a connection to" << serverIP << serverPort;
        return false;
    }
    SendReceiveTime::getInstance()->sendTimeRecord();
    return true;
}

void TCPSocketClient::close() {
    if (socket)
        socket->disconnect();
    socket.reset();
    channel = nullptr;
}

// The exchange sets the purpose back to Page whatever it was, so a failed commit is handed out
// once and a second call gets nullopt.
std::optional<QString> TCPSocketClient::takeFailedCommit() {
    if (std::exchange(currentRequestPurpose_, RequestPurpose::Page) != RequestPurpose::Commit)
        return std::nullopt;
    return currentRequestUrl;
}

// A null url repeats the last request; an empty but non-null one counts as a new request. The lock
// is held to the end, so also while a failed start is reported through socketDidDisconnect.
void TCPSocketClient::sendDataToServer(const QString& url, RequestPurpose purpose) {
    std::lock_guard lock(sendLock_);
    Globe* globe = Globe::getInstall();
    // A stored record goes again only while it is at the head and no other road has it in flight.
    if (url.isNull() && !BatchRstService::getInstall()->resendAllowed(currentRequestUrl)) {
        isClickRetry = false;
        removeLoadingOverlay(true);
        return;
    }
    endedInFailureDialog_ = false;
    // The mark of a retry lasts for one send. It leaves the url and purpose of the request being
    // retried untouched, so takeFailedCommit still knows a commit after the retry.
    if (isClickRetry) {
        isClickRetry = false;
    } else if (!url.isNull()) {
        // A resend repeats the request in flight, so it keeps what that request is for.
        currentRequestUrl = url;
        currentRequestPurpose_ = purpose;
    }
    if (globe->isSendCommenRequest)
        globe->isExistFunc34Button = false;
    if (!RequestFlow::begin(url, purpose)) {
        removeLoadingOverlay(false);
        return;
    }
    TapOrDrag::requestHandedIn();
    // Work going on is the next chance for a configuration a full disk held back.
    RWFile::getInstance()->storeHeldConfiguration();
    // The sub-pages stay with the page on screen until it is left: a GPS report, a stored record or a
    // page's download going out in the background leaves it where it is.
    if (RequestFlow::pageOwnsRequest() && !isDownload)
        allSubXmlEntitys.clear();
    // Taken before connecting, so the time socketDidReadData works out includes the time the
    // connection took.
    sendTime = nowInSeconds();
    ++sendIndex;
    if (connect())
        writeRequest(url);
    else
        socketDidDisconnect({kPosixDomain, kCannotStartCode, QStringLiteral("cannot start the connection")});
    globe->isConfigChanged = false;
    RequestFlow::started();
    // Cleared last, because the sub-page check above reads the flag and writeRequest sets it for a
    // repeated download.
    isDownload = false;
}

void TCPSocketClient::sendDataToServer() {
    sendDataToServer(QString());
}

// A new url is completed by requestUrlAppendRi and kept in mLastUrl, even when the write fails, so
// that a later call with a null url has the full text to send again.
void TCPSocketClient::writeRequest(const QString& url) {
    Globe* globe = Globe::getInstall();
    bool written = false;
    if (!url.isNull()) {
        const QString request = requestUrlAppendRi(url);
        written = write(request, false);
        globe->mLastUrl = request;
        autoID = 0;
    } else {
        addUrlErrorCode(errorCode);
        if (globe->isPreviousDownloadFileRequest)
            isDownload = true;
        written = write(globe->mLastUrl, false);
    }
    if (!written) {
        // Nothing went out, so no answer can come: fail now rather than at the read time-out.
        socketDidDisconnect(
            {kPosixDomain, kCannotStartCode, QStringLiteral("the request cannot be written")});
        return;
    }
    // The leftovers of the last answer must be gone before reading starts, or its bytes and
    // entities would mix with the new ones.
    prepareReception();
    read();
}

void TCPSocketClient::prepareReception() {
    downloadSize = 0;
    // Lets noteDownloadChunk read the frame header again at the first chunk of the next answer.
    downloadFileParseLengthFlag = false;
    reception.clear();
    sendEntityArrrays.clear();
    Globe::getInstall()->isCurrentFileDownloadComplete = false;
}

void TCPSocketClient::socketDidWriteData(qint64 bytes) {
    RequestFlow::frameWritten();
    if (isFileUpload)
        noteUploadWritten(bytes);
}

// The label is set before updateProgress, which shows whatever progressLable holds. With 512 of
// 2048 bytes written the label is 0KB/2KB and the bar stands at 0.25; a total of 0 shows a full
// bar instead of dividing by zero.
void TCPSocketClient::noteUploadWritten(qint64 bytes) {
    currentUploadSize += bytes;
    progressLable = TransferProgress::uploadLabel(currentUploadSize, fileUploadTotalSize);
    if (ProgressAlert* shown = progressAlert(); shown && currentUploadSize >= fileUploadTotalSize)
        shown->setTitle(Tools::getLocalizedString(QStringLiteral("file_upload_waiting")));
    updateProgress(fileUploadTotalSize > 0 ? double(currentUploadSize) / double(fileUploadTotalSize) : 1.0);
}

void TCPSocketClient::socketDidReadData(const QByteArray& chunk) {
    Globe* globe = Globe::getInstall();
    currentUploadSize = 0;
    reciveTime = nowInSeconds();
    totalTime += reciveTime - sendTime;
    // The mark is four bytes long and starts at offset 24, so a chunk under 28 bytes is not
    // examined. Refused or not, the chunk still goes on to readData1.
    if (chunk.size() >= kDownloadFailureMarkAt + kDownloadFailureMark.size() &&
        chunk.mid(kDownloadFailureMarkAt, kDownloadFailureMark.size()) == kDownloadFailureMark &&
        globe->isPreviousDownloadFileRequest) {
        RequestFlow::downloadRefused();
    }
    if (globe->isPreviousDownloadFileRequest)
        noteDownloadChunk(chunk);
    readData1(chunk);
}

// The first chunk that holds a whole header gives the frame count in byte 6, the frame's number in
// byte 7 and its length in bytes 11 and 12. headerSize must therefore cover byte 12. Later chunks
// only add to downloadSize.
void TCPSocketClient::noteDownloadChunk(const QByteArray& chunk) {
    if (!downloadFileParseLengthFlag && chunk.size() >= FrameAssembler::headerSize) {
        downloadFileParseLengthFlag = true;
        downloadTotalPackage = quint8(chunk[6]);
        if (downloadTotalPackage == 1) {
            currentDownloadFileSize = frameWord(chunk, 11);
            progressLable = TransferProgress::singleFrameDownloadLabel(currentDownloadFileSize);
        } else if (quint8(chunk[7]) == 1) {
            // An estimate that takes each frame to be as long as the first: 5 frames with a length
            // of 1014 give 5 * (1014 - 14) = 5000 bytes.
            currentDownloadFileSize = qint64(downloadTotalPackage) * (frameWord(chunk, 11) - 14);
        }
        showDownloadProgress();
        // Comes after showDownloadProgress because updateProgress does nothing without an alert. A
        // single frame goes straight to a full bar and skips the running label below.
        if (downloadTotalPackage == 1)
            updateProgress(1.0);
    }
    downloadSize += chunk.size();
    if (downloadTotalPackage != 1) {
        progressLable = TransferProgress::downloadLabel(downloadSize, currentDownloadFileSize);
        updateProgress(currentDownloadFileSize > 0 ? double(downloadSize) / double(currentDownloadFileSize)
                                                   : 0.0);
    }
}

void TCPSocketClient::socketDidDisconnect(const SocketError& error) {
    SocketErrorHandler(*this).didDisconnect(error);
}
