// BatchRstService: the sending of the stored records, one at a time, on the sending thread and
// the main thread, and the head record's phase that every road asks.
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

#include <utility>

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

// The head is read where it is sent, on the main thread: a record read before the answer to the
// one in flight took that one out would go a second time.
void BatchRstService::sendBatchData() {
    RequestFlow::batchRecordTaken();
    runOnMain([] { BatchRstService::getInstall()->sendHead(RecordRoad::Send); });
}

// A record handed in while another request is in flight would go twice or be taken for that
// request's answer: it waits, and the loop or the network check comes back for it.
void BatchRstService::sendHead(RecordRoad road) {
    if (turnFor(road) != RecordTurn::Go) {
        qCInfo(lcPageLink) << "the stored record is in flight or none is stored; nothing more is sent";
        return;
    }
    if (RequestFlow::requestOutstanding()) {
        qCInfo(lcPageLink) << "a request is in flight; the stored record waits";
        RequestFlow::batchRecordDeferred();
        if (!Globe::getInstall()->isBatchThreadStarted)
            SocketErrorHandler::startNetworkCheck();
        return;
    }
    if (const std::optional<QString> request = takeHeadForSending())
        sendBatchRequestInMainThread(*request);
}

std::optional<QString> BatchRstService::takeHeadForSending() {
    writeHeldRemovals();
    const std::optional<QByteArray> record = getBatchDataFromRstFile();
    if (!record || record->isEmpty())
        return std::nullopt;
    Globe* globe = Globe::getInstall();
    const std::optional<QString> cv =
        globe->isFirstRequest ? std::optional(TCPSocketClient::getInstall()->getCV()) : std::nullopt;
    recordOut_ = *record;
    requestOut_ = BatchRecords::textToSend(QString::fromUtf8(*record), globe->isLastBatchData,
                                           globe->isInBatchSendController, cv);
    phase_ = HeadPhase::InFlight;
    RequestFlow::batchRecordHandedOut();
    return requestOut_;
}

void BatchRstService::sendBatchRequestInMainThread(const QString& request) {
    TCPSocketClient::getInstall()->sendDataToServer(request);
    Globe* globe = Globe::getInstall();
    if (auto* screen = dynamic_cast<BatchSendScreen*>(screen_.data()); screen && globe->isSendingBatchData)
        screen->updateSendDataViewController(globe->sendBatchDataIndex);
}

RecordTurn BatchRstService::turnFor(RecordRoad road, const QString& lastRequest) {
    const bool requestWasRecord = !requestOut_.isEmpty() && lastRequest == requestOut_;
    const std::optional<QByteArray> head = headRecord();
    const Globe* globe = Globe::getInstall();
    const RecordSituation situation{
        .phase = phase_,
        .recordsStored = head.has_value(),
        .operatorSends = globe->isInBatchSendController || globe->isShowCacheDialog,
        .requestWasRecord = requestWasRecord,
        .requestIsHead = requestWasRecord && head == recordOut_,
    };
    return StoredRecordRoads::turn(road, situation);
}

bool BatchRstService::resendAllowed(const QString& lastRequest) {
    if (turnFor(RecordRoad::Resend, lastRequest) != RecordTurn::Go) {
        qCInfo(lcPageLink) << "the stored record is answered or in flight; it is not sent again";
        return false;
    }
    if (lastRequest == requestOut_ && !requestOut_.isEmpty()) {
        phase_ = HeadPhase::InFlight;
        RequestFlow::batchRecordHandedOut();
    }
    return true;
}

void BatchRstService::headAnswered() {
    phase_ = HeadPhase::Waiting;
    const QByteArray answered = std::exchange(recordOut_, QByteArray());
    requestOut_ = QString();
    if (const std::optional<QByteArray> head = headRecord(); head && *head != answered) {
        qCWarning(lcPageLink) << "the answered record is no longer the first; the batch file stays";
        return;
    }
    updateBatchRstFile();
}

void BatchRstService::headRefused() {
    phase_ = HeadPhase::Refused;
}

void BatchRstService::headFailed() {
    if (phase_ == HeadPhase::InFlight)
        phase_ = HeadPhase::Waiting;
}

bool BatchRstService::leaveHead(RecordRoad road, const QString& lastRequest) {
    if (turnFor(road, lastRequest) != RecordTurn::Leave)
        return false;
    qCInfo(lcPageLink) << "the stored records wait for the network check";
    phase_ = HeadPhase::Left;
    RequestFlow::storedRecordsLeft();
    SocketErrorHandler::startNetworkCheck();
    return true;
}
