// TCPSocketClient: page arrival, from the complete answer to a stored file or a handed-on page.
#include "pagelink/TCPSocketClient.h"

#include "core/Globe.h"
#include "core/Logging.h"
#include "core/MainThread.h"
#include "core/NotificationCenter.h"
#include "core/RWFile.h"
#include "core/Tools.h"
#include "pagelink/BatchRstService.h"
#include "pagelink/BatchSendScreen.h"
#include "pagelink/File.h"
#include "pagelink/FileAnswer.h"
#include "pagelink/FileEntity.h"
#include "pagelink/GpsReports.h"
#include "pagelink/ImageEntity.h"
#include "pagelink/PageArrivals.h"
#include "pagelink/PageStreamGlobe.h"
#include "pagelink/RequestFlow.h"
#include "pagelink/SendBatchDataInViewControllerAlertViewDelegate.h"
#include "pagelink/SendReceiveTime.h"
#include "pagelink/SocketErrorHandler.h"
#include "platform/AsyncSocket.h"

#include <QScopeGuard>

namespace {

// The open batch sending screen, which learns how the records it sends are answered.
BatchSendScreen* batchScreen() {
    return dynamic_cast<BatchSendScreen*>(Globe::getInstall()->batchController.get().data());
}

} // namespace

// An answer that cannot be read goes to the socket-error path.
void TCPSocketClient::answerRead(const FrameAssembler::Answer& answer) {
    if (answer.outcome != FrameAssembler::Outcome::Assembled) {
        socketDidDisconnect(
            SocketErrorHandler::refusedAnswer(answer.outcome == FrameAssembler::Outcome::TooLarge));
        return;
    }
    RequestFlow::serverAnswered();
    readComplete(answer.payload, answer.blockFilled);
}

void TCPSocketClient::readComplete(const QByteArray& answer, bool blockFilled) {
    SendReceiveTime::getInstance()->sendTimeAndReceiveTimeWriteFile();
    if (Globe::getInstall()->isPreviousDownloadFileRequest && isFileDream(answer))
        fileArrived(FileAnswer::withoutPadding(answer, blockFilled));
    else
        pageArrived(answer);
}

void TCPSocketClient::pageArrived(const QByteArray& answer) {
    Globe* globe = Globe::getInstall();
    RequestFlow::answerArriving();
    const auto settled = qScopeGuard([] { RequestFlow::answerSettled(); });
    globe->hasSelect = false;
    sendEntityArrrays.clear();
    if (globe->isCacheRequest) {
        const DecodedPage header = pageDecoder.decodeHeader(answer, PageStreamGlobe::layout());
        // An answer without a header has no cache name, whatever the last page had.
        if (header.page.isEmpty())
            globe->currentXmlCache = QString();
        PageStreamGlobe::apply(header.carried);
        cacheFileToLocal(answer);
        return;
    }
    const DecodedPage decoded = PageStreamGlobe::decodePage(pageDecoder, answer);
    const PageArray& page = decoded.page;
    if (page.isEmpty() || decoded.overLimits) {
        if (page.isEmpty())
            qCWarning(lcPageLink) << "answer of" << answer.size() << "bytes holds no page header";
        socketDidDisconnect(SocketErrorHandler::refusedAnswer(decoded.overLimits));
        return;
    }
    markImagesOfFiles(page);
    settleGpsReport();
    settleBatchRecord();
    // A page in place of the file ends the download it answers, and its progress box with it.
    if (isFileUpload || globe->isPreviousDownloadFileRequest || globe->isFileDownException)
        dismissProgressAlert();
    if (RequestFlow::answersBatchRecord())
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
    RequestFlow::pageAnswered(globe->hasMessage);
    if (!globe->hasMessage && RequestFlow::answersGpsReport())
        gpsReports::gpsDataOperation();
}

// An answer without a message takes its record out of the file, in the same step that handles the
// answer; one with a message leaves it first in the file for the retry. The answer to a GPS report
// is no record's.
void TCPSocketClient::settleBatchRecord() {
    Globe* globe = Globe::getInstall();
    if (!RequestFlow::answersBatchRecord())
        return;
    BatchRstService* service = BatchRstService::getInstall();
    if (globe->hasMessage) {
        service->headRefused();
        RequestFlow::batchRecordRefused();
        runOnMain([] { batchMessage(); });
        return;
    }
    RequestFlow::batchRecordAnswered();
    service->headAnswered();
    if (BatchSendScreen* screen = batchScreen(); screen && service->isEmpty())
        screen->lastRecordAnswered();
    if (globe->isAutoSendNextBatch) {
        if (!globe->isBatchThreadStarted && globe->isSendBatch && !service->isEmpty())
            service->startSendBatchData();
        SendBatchDataInViewControllerAlertViewDelegate::closeStaleDialogs();
        return;
    }
    if (QWidget* sendNext = globe->sendNextButton.get())
        sendNext->setEnabled(true);
    if (SendBatchDataInViewControllerAlertViewDelegate::showSubmitNumberDialogs(requestID))
        isCacheDialog = true;
    else if (!globe->isInBatchSendController)
        // No dialog asks for the next record: the network check sends it at its interval.
        service->leaveHead(RecordRoad::Leave);
}

void TCPSocketClient::batchMessage() {
    if (BatchSendScreen* screen = batchScreen())
        screen->alertViewInBatchController();
}

void TCPSocketClient::sendEntitysToController(const PageArray& page) {
    Globe* globe = Globe::getInstall();
    if (RequestFlow::pageOwnsRequest()) {
        PageArrivals::shared().post(page);
        RequestFlow::ended();
        return;
    }
    // Only the last record's own answer ends the sending of the stored records.
    const bool lastRecordAnswered = RequestFlow::answersBatchRecord() && globe->isLastBatchData;
    RequestFlow::backgroundAnswerArrived(lastRecordAnswered);
    if (lastRecordAnswered && !globe->isShowCacheDialog)
        startGpsFileDataThreadInBackGroud();
    RequestFlow::lastBatchRecordSettled();
    removeLoadingOverlay(true);
    sendParkedRequest();
}

void TCPSocketClient::startGpsFileDataThreadInBackGroud() {
    if (!RWFile::fileIsEmptyAtPath(QStringLiteral("gps.data"), QStringLiteral("GPS")))
        gpsReports::sendGPSDataFromFileUtilFileEmpty();
}

// A cache run ends with a word over its overlay, as one that went at once does.
void TCPSocketClient::sendParkedRequest() {
    const std::optional<ParkedRequest> parked = RequestFlow::takeParked();
    if (!parked)
        return;
    if (parked->purpose == RequestPurpose::CacheRun)
        showLoadingOverlay(QStringLiteral("Caching..."));
    sendDataToServer(parked->request, parked->purpose);
}

// Each stored page lets the page runner fetch the next address; the run ends with the last page or
// with the first answer that cannot be stored.
void TCPSocketClient::cacheFileToLocal(const QByteArray& page) {
    Globe* globe = Globe::getInstall();
    QStringList urls = globe->allCacheUrls;
    if (urls.isEmpty())
        return endCacheRun(1);
    if (globe->hasMessage || globe->currentXmlCache.get().isEmpty() ||
        !BatchRstService::getInstall()->cachePage(page))
        return endCacheRun(2);
    urls.removeFirst();
    globe->allCacheUrls = urls;
    RequestFlow::cachePageStored(false);
    NotificationCenter::defaultCenter().post(globe->CURRENT_CACHE_COMPLETE);
    if (urls.isEmpty())
        endCacheRun(1);
}

void TCPSocketClient::endCacheRun(int result) {
    const QWidget* overlay = Globe::getInstall()->mProgress.get().data();
    const bool shown = overlay && overlay->isVisible();
    if (result == 1)
        RequestFlow::cachePageStored(true);
    else
        RequestFlow::cacheRunFailed(shown);
    if (!shown)
        return;
    removeLoadingOverlay(true);
    BatchRstService::getInstall()->showCacheDialog(result);
}
