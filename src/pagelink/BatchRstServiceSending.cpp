// BatchRstService: the sending of the stored records, one at a time, on the sending thread and
// the main thread.
#include "pagelink/BatchRstService.h"

#include "core/Globe.h"
#include "core/Logging.h"
#include "core/MainThread.h"
#include "core/OwnedThread.h"
#include "pagelink/BatchRecords.h"
#include "pagelink/BatchSendScreen.h"
#include "pagelink/RequestFlow.h"
#include "pagelink/SocketErrorHandler.h"
#include "pagelink/TCPSocketClient.h"

void BatchRstService::startSendBatchData() {
    QThread* thread = TCPSocketClient::getInstall()->batchSending.start(
        [] { BatchRstService::getInstall()->sendJob(&OwnedThread::sleep); });
    RequestFlow::batchThreadStarted(thread);
}

// Offline, and while an answer is awaited or a message shows, the loop only waits; with automatic
// sending off the operator sends the next record.
void BatchRstService::sendJob(const OwnedThread::Sleeper& sleep) {
    Globe* globe = Globe::getInstall();
    while (!OwnedThread::interrupted() && !isEmpty()) {
        std::chrono::milliseconds wait = idleWait;
        if (!globe->isOnLine) {
            wait = offlineWait;
        } else if (!globe->isSendBatchSuccess || RequestFlow::requestOutstanding()) {
            wait = answerWait;
        } else if (!globe->hasMessage && globe->isAutoSendNextBatch) {
            RequestFlow::batchLoopSending();
            sendBatchData();
            continue;
        }
        if (!sleep(wait))
            return;
    }
}

void BatchRstService::sendBatchData() {
    RequestFlow::batchRecordTaken();
    const std::optional<QByteArray> record = getBatchDataFromRstFile();
    if (!record || record->isEmpty())
        return;
    Globe* globe = Globe::getInstall();
    const std::optional<QString> cv =
        globe->isFirstRequest ? std::optional(TCPSocketClient::getInstall()->getCV()) : std::nullopt;
    const QString text = BatchRecords::textToSend(QString::fromUtf8(*record), globe->isLastBatchData,
                                                  globe->isInBatchSendController, cv);
    runOnMain([text] { BatchRstService::getInstall()->sendBatchRequestInMainThread(text); });
}

// A record handed in while another request is in flight would go twice or be taken for that
// request's answer: it waits, and the loop or the network check comes back for it.
void BatchRstService::sendBatchRequestInMainThread(const QString& request) {
    Globe* globe = Globe::getInstall();
    if (RequestFlow::requestOutstanding()) {
        qCInfo(lcPageLink) << "a request is in flight; the stored record waits";
        RequestFlow::batchRecordDeferred();
        if (!globe->isBatchThreadStarted)
            SocketErrorHandler::startNetworkCheck();
        return;
    }
    RequestFlow::batchRecordHandedOut();
    TCPSocketClient::getInstall()->sendDataToServer(request);
    if (auto* screen = dynamic_cast<BatchSendScreen*>(screen_.data()); screen && globe->isSendingBatchData)
        screen->updateSendDataViewController(globe->sendBatchDataIndex);
}
