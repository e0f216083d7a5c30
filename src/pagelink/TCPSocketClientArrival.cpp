// TCPSocketClient: page arrival, from the complete answer to a stored file or a handed-on page.
#include "pagelink/TCPSocketClient.h"

#include "core/Globe.h"
#include "core/Logging.h"
#include "core/NotificationCenter.h"
#include "core/RWFile.h"
#include "core/Tools.h"
#include "devices/GPSModel.h"
#include "pagelink/File.h"
#include "pagelink/FileEntity.h"
#include "pagelink/ImageEntity.h"
#include "pagelink/SendReceiveTime.h"
#include "pagelink/SocketErrorHandler.h"
#include "platform/AsyncSocket.h"

namespace {

constexpr qsizetype kShortFile = 257;

// Short answers come padded with zero bytes; an answer of zeros only stays as it came.
QByteArray withoutZeroPadding(const QByteArray& answer) {
    if (answer.size() >= kShortFile)
        return answer;
    qsizetype end = answer.size();
    while (end > 0 && answer[end - 1] == '\0')
        --end;
    return end == 0 ? answer : answer.left(end);
}

} // namespace

void TCPSocketClient::setDataBytes(const QByteArray& bytes) {
    allCompleteDatas = bytes;
    dataBytes = allCompleteDatas.constData();
    totalLength = allCompleteDatas.size();
}

void TCPSocketClient::setTotalLength(qsizetype length) {
    totalLength = qBound<qsizetype>(0, length, allCompleteDatas.size());
}

void TCPSocketClient::readComplete() {
    SendReceiveTime::getInstance()->sendTimeAndReceiveTimeWriteFile();
    if (Globe::getInstall()->isPreviousDownloadFileRequest && isFileDream())
        fileArrived();
    else
        pageArrived();
}

void TCPSocketClient::fileArrived() {
    Globe* globe = Globe::getInstall();
    const QByteArray answer = withoutZeroPadding(allCompleteDatas.left(totalLength));
    const QString name = globe->downloadFileName;
    const int pictureType = (hooks.currentDownloadEncode ? hooks.currentDownloadEncode() : 0) >> 4 & 0x0F;
    const std::shared_ptr<File> file = globe->currentDownloadFile.get();
    if (pictureType != 0 && file)
        file->fileDeDode264fileName(file->fileEntity->fileName, answer, pictureType);
    else if (!RWFile::getInstance()->saveFileToDocumentDir(answer, name))
        qCWarning(lcPageLink) << "cannot store the downloaded file" << name;
    globe->isCurrentFileDownloadComplete = true;
    // The images that waited for this file; names match whatever their case.
    QStringList waiting = globe->allRelativeImageAndFile;
    waiting.removeIf([&](const QString& image) { return image.compare(name, Qt::CaseInsensitive) == 0; });
    globe->allRelativeImageAndFile = waiting;
    globe->isCommit = false;
    allCompleteDatas.clear();
    totalLength = 0;
    if (!allDownLoadFile.isEmpty()) {
        downloadSize = 0;
        progressLable.clear();
        NotificationCenter::defaultCenter().post(globe->CURRENT_FILE_DOWNLOAD_COMPLETE);
        return;
    }
    if (globe->hasSplash)
        NotificationCenter::defaultCenter().post(globe->ALL_FILE_DOWNLOADED_SPLASH);
}

void TCPSocketClient::pageArrived() {
    Globe* globe = Globe::getInstall();
    globe->hasMessage = false;
    globe->hasSelect = false;
    globe->isAutoSendNextBatch = false;
    sendEntityArrrays.clear();
    const QByteArray answer = allCompleteDatas.left(totalLength);
    if (globe->isCacheRequest) {
        pageDecoder.setDataBytes(answer);
        pageDecoder.setTotalLength(int(answer.size()));
        pageDecoder.setParserIndex(0);
        pageDecoder.getXMLEntity();
        cacheFileToLocal();
        return;
    }
    const PageArray page = pageDecoder.decodePage(answer);
    allCompleteDatas.clear();
    totalLength = 0;
    if (page.isEmpty() || pageDecoder.overLimits()) {
        if (page.isEmpty())
            qCWarning(lcPageLink) << "answer of" << answer.size() << "bytes holds no page header";
        socketDidDisconnect(SocketErrorHandler::refusedAnswer(pageDecoder.overLimits()));
        return;
    }
    markImagesOfFiles(page);
    settleGpsReport();
    if (isFileUpload)
        dismissProgressAlert();
    if (globe->isSendBatch && !globe->isSendGPS)
        globe->sendEntityArrrays = page;
    sendEntityArrrays = page;
    sendEntitysToController(page);
}

void TCPSocketClient::markImagesOfFiles(const PageArray& page) {
    QStringList waiting = Globe::getInstall()->allRelativeImageAndFile;
    for (const auto& component : page) {
        const auto file = std::dynamic_pointer_cast<FileEntity>(component);
        if (!file || file->fileName.isEmpty() || !Tools::isFileNeedToDownload(*file))
            continue;
        for (const auto& other : page) {
            const auto image = std::dynamic_pointer_cast<ImageEntity>(other);
            if (image && !image->name.isEmpty() &&
                image->name.compare(file->fileName, Qt::CaseInsensitive) == 0) {
                image->isRelativeToFile = true;
                waiting.append(image->name);
            }
        }
    }
    Globe::getInstall()->allRelativeImageAndFile = waiting;
}

void TCPSocketClient::settleGpsReport() {
    Globe* globe = Globe::getInstall();
    if (globe->hasMessage) {
        globe->isSendGPS = globe->isSendingGPSException.load();
        return;
    }
    globe->isGPSEffict = true;
    if (globe->isSendGPS)
        GPSModel::getInstall()->gpsDataOperation();
}

void TCPSocketClient::sendEntitysToController(const PageArray& page) {
    Globe* globe = Globe::getInstall();
    if (!globe->isSendGPS && !globe->isSendBatch && !globe->isBatching) {
        NotificationCenter::defaultCenter().post(globe->CENTER_SOCKET_COMPLETE, std::any(page));
        globe->isCommit = false;
        return;
    }
    globe->isSendGPS = false;
    globe->isGPSEffict = true;
    globe->isCommit = false;
    if (globe->isLastBatchData) {
        globe->isSendBatch = false;
        globe->isSendingBatchData = false;
    }
    sendParkedRequest();
    removeLoadingOverlay(true);
}

void TCPSocketClient::sendParkedRequest() {
    Globe* globe = Globe::getInstall();
    const QString parked = globe->delayRequestUrl;
    if (parked.isEmpty())
        return;
    globe->isSendCommenRequest = true;
    reloadConnectRetryCount();
    sendDataToServer(parked);
}

void TCPSocketClient::cacheFileToLocal() {
    // Storing cached pages comes with the offline batch service; until then a cache request ends here.
    Globe* globe = Globe::getInstall();
    qCWarning(lcPageLink) << "cached pages cannot be stored yet; dropped the page"
                          << globe->currentXmlCache.get();
    globe->isCommit = false;
    allCompleteDatas.clear();
    totalLength = 0;
}
