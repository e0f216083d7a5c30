#include "pagelink/RequestFlow.h"

#include "core/Globe.h"
#include "core/Logging.h"
#include "core/RWFile.h"
#include "core/UserActivity.h"
#include "pagelink/BatchRstService.h"

#include <utility>

namespace RequestFlow {

namespace {

Globe& globe() {
    return *Globe::getInstall();
}

// What the request in Globe.delayRequestUrl was handed in for.
RequestPurpose parkedPurpose = RequestPurpose::Page;

// The request on the connection is a GPS report, as it was when it started: its answer is the
// report's whatever cleared Globe.isSendGPS meanwhile. Until that answer arrives or the request
// fails.
bool gpsReportOut = false;

// The answer being read is a GPS report's, as it was when it arrived: a message in it clears the
// report's flags before the answer is settled. Outside an arrival no answer is being read.
bool answeringGpsReport = false;

// The answer being read is the stored record's in flight, as it was when the answer arrived: the
// answer settles the record before it is handed on.
bool answeringRecord = false;

// A drain the network check started goes on: the records it sent before it left one to the check
// stay counted when the check sends the rest. Until the drain ends.
bool drainGoesOn = false;

// The alert of changed server settings shows: the link still has the settings it had.
bool serverChangeWaits = false;

bool recordInFlight() {
    return BatchRstService::getInstall()->headPhase() == HeadPhase::InFlight;
}

void dropParked() {
    globe().delayRequestUrl = QString();
}

} // namespace

RequestRoute route(RequestPurpose purpose, const QString& request, const RequestConditions& conditions) {
    if (request.startsWith(illegalRequest))
        return RequestRoute::Refused;
    // A cached page needs no server, so it never waits for one.
    if (request.startsWith(cachedPagePrefix))
        return RequestRoute::CachedPage;
    if (conditions.gpsReportInFlight)
        return RequestRoute::ParkedBehindGps;
    if (purpose == RequestPurpose::CacheRun)
        return RequestRoute::CacheRun;
    if (commitIsStored(purpose, conditions))
        return RequestRoute::StoredAsBatchRecord;
    return RequestRoute::Server;
}

bool commitIsStored(RequestPurpose purpose, const RequestConditions& conditions) {
    return purpose == RequestPurpose::Commit &&
           ((!conditions.online && conditions.batchMode) || conditions.recordsStored);
}

PressTurn pressTurn(RequestPurpose purpose, const RequestConditions& conditions) {
    if (conditions.storedRecordsGoingOut)
        return purpose == RequestPurpose::Commit ? PressTurn::Now : PressTurn::AfterStoredRecords;
    return refusesRequests(conditions) ? PressTurn::Refused : PressTurn::Now;
}

RequestConditions currentConditions() {
    const Globe& g = globe();
    return {.online = g.isOnLine,
            .gpsReportInFlight = g.isSendGPS,
            .batchMode = g.isBatching || g.autoBath.get() == QLatin1String("1"),
            .requestInFlight = g.isCommit,
            .storedRecordsGoingOut = g.isOnLine && g.isSendingBatchData,
            .recordsStored = !BatchRstService::getInstall()->isEmpty()};
}

bool refusesRequests(const RequestConditions& conditions) {
    return conditions.requestInFlight && !conditions.gpsReportInFlight;
}

void pageRequestHandedIn(RequestPurpose purpose) {
    globe().isSendCommenRequest = true;
    if (purpose == RequestPurpose::CacheRun)
        globe().isCacheRequest = true;
}

void pageBuilt() {
    globe().isSendCommenRequest = false;
}

void cacheRunEnded() {
    globe().isCacheRequest = false;
}

void setBatchMode(bool on) {
    globe().isBatching = on;
}

void cachedPageOpening() {
    globe().isBatching = false;
    globe().isPreviousDownloadFileRequest = false;
}

void leaveBatchMode() {
    globe().isBatching = false;
    setSendingBatchRecord(false);
}

void setSendingBatchRecord(bool on) {
    globe().isSendBatch = on;
}

bool begin(const QString& request, RequestPurpose purpose) {
    Globe& g = globe();
    g.hasMessage = false;
    g.isFileDownException = false;
    UserActivity::note();
    if (g.isCommit) {
        park(request, purpose);
        qCInfo(lcPageLink) << "a request is in flight; parked" << request;
        return false;
    }
    g.isGPSEffict = false;
    g.isCommit = true;
    gpsReportOut = g.isSendGPS;
    return true;
}

void started() {
    if (globe().isSendCommenRequest)
        dropParked();
}

void frameWritten() {
    globe().isCommit = true;
}

void frameStamped(bool download) {
    globe().isPreviousDownloadFileRequest = download;
}

void downloadRefused() {
    globe().isFileDownException = true;
    globe().isPreviousDownloadFileRequest = false;
}

void park(const QString& request, RequestPurpose purpose) {
    globe().delayRequestUrl = request;
    parkedPurpose = purpose;
}

std::optional<ParkedRequest> takeParked() {
    const QString parked = globe().delayRequestUrl;
    if (parked.isEmpty())
        return std::nullopt;
    pageRequestHandedIn(parkedPurpose);
    reloadResends();
    return ParkedRequest{parked, parkedPurpose};
}

bool pageOwnsRequest() {
    const Globe& g = globe();
    return !g.isSendGPS && !g.isSendBatch && !g.isBatching && !answeringGpsReport && !answeringRecord &&
           !recordInFlight();
}

bool gpsReportWaiting() {
    return gpsReportOut;
}

void gpsReportHandedIn() {
    globe().isSendGPS = true;
}

void batchRecordHandedIn() {
    globe().isBatching = true;
}

void setSendingBatchRecords(bool on) {
    globe().isSendingBatchData = on;
}

void batchRecordsSent() {
    globe().isSendBatch = false;
    globe().isSendingBatchData = false;
    drainGoesOn = false;
}

// A report still waiting for its answer stays one: its answer settles it and is not shown.
void heldBackPageShown() {
    if (!gpsReportOut)
        globe().isSendGPS = false;
    globe().isSendBatch = false;
}

void startPageRequest() {
    globe().isSendCommenRequest = true;
    globe().isSendGPS = false;
    globe().isSendBatch = false;
}

void prepareResend(bool download) {
    --globe().connectRetry_count;
    if (download)
        globe().isPreviousDownloadFileRequest = true;
}

void pageAnswered(bool withMessage) {
    Globe& g = globe();
    if (withMessage)
        g.isSendGPS = g.isSendingGPSException.load();
    else
        g.isGPSEffict = true;
}

// A GPS report's answer says nothing of the stored records: whether the next one goes by itself
// stays as the last record's answer had it.
void answerArriving() {
    globe().hasMessage = false;
    answeringGpsReport = std::exchange(gpsReportOut, false);
    answeringRecord = !answeringGpsReport && recordInFlight();
    if (!answeringGpsReport)
        globe().isAutoSendNextBatch = false;
}

void nextBatchRecordGoesByItself() {
    if (!answeringGpsReport)
        globe().isAutoSendNextBatch = true;
}

void answerSettled() {
    answeringGpsReport = false;
    answeringRecord = false;
}

bool answersGpsReport() {
    return answeringGpsReport;
}

bool answersBatchRecord() {
    return answeringRecord;
}

void messageArrived(bool gpsReportsTimed) {
    Globe& g = globe();
    g.hasMessage = true;
    g.isGPSEffict = false;
    if (answersBatchRecord()) {
        g.isSendBatchSuccess = false;
        g.isLastBatchData = false;
    }
    if (g.isSendGPS && gpsReportsTimed) {
        g.isSendingGPSException = true;
        g.isSendGPS = false;
    }
    if (g.isPreviousDownloadFileRequest)
        g.isFileDownException = true;
}

void gpsReportRefused() {
    globe().isGPSEffict = false;
}

void storedPageShown() {
    globe().hasMessage = false;
}

void ended() {
    globe().isCommit = false;
}

void backgroundAnswerArrived(bool lastBatchRecord) {
    Globe& g = globe();
    // A GPS report refused with a message ends here; the next request is no GPS report.
    g.isSendingGPSException = false;
    g.isSendGPS = false;
    g.isGPSEffict = true;
    g.isCommit = false;
    if (lastBatchRecord)
        batchRecordsSent();
}

void failed() {
    gpsReportOut = false;
    globe().hasMessage = true;
    globe().isCommit = false;
    if (globe().isPreviousDownloadFileRequest)
        downloadRefused();
}

void backgroundRequestFailed() {
    Globe& g = globe();
    if (g.isSendGPS) {
        g.isSendingGPSException = true;
        g.isGPSEffict = false;
        g.isSendGPS = false;
    }
    if (g.isSendBatch) {
        g.isSendBatchSuccess = false;
        g.isBatchingException = true;
    }
}

void gpsReportFailed() {
    globe().isSendingGPSException = false;
    globe().hasMessage = false;
}

void prepareRetry() {
    Globe& g = globe();
    g.isCommit = false;
    g.isFirstRun = true;
    if (g.isBatchingException) {
        g.isBatching = true;
        g.isSendBatchSuccess = true;
        g.hasMessage = false;
        g.isSendingBatchData = true;
    }
    if (g.isSendingGPSException)
        g.isSendGPS = true;
    if (g.isFileDownException)
        g.isPreviousDownloadFileRequest = true;
    dropParked();
    reloadResends();
}

void prepareStoreAfterFailure() {
    Globe& g = globe();
    g.isCommit = false;
    g.isFirstRun = true;
    g.hasMessage = false;
    g.isBatching = true;
    g.isSendingGPSException = false;
    g.isBatchingException = false;
}

void endForSettings() {
    globe().isCommit = false;
    globe().isFirstRun = true;
    globe().hasMessage = true;
}

void reloadResends() {
    globe().connectRetry_count =
        RWFile::getInstance()->readSiglePropertiesFromFile(QStringLiteral("ConnectRetry_count")).toInt();
}

void dropParkedForSettings() {
    dropParked();
}

void serverChangeAlertShown(bool shown) {
    serverChangeWaits = shown;
}

bool messageShown() {
    return globe().hasMessage || serverChangeWaits;
}

void restartFromSettings() {
    globe().isCommit = false;
}

void dialogClosed(const Globe& dialog, Globe& main) {
    for (Globe::Flag Globe::*flag :
         {&Globe::isOnLine, &Globe::isChickingNetWork, &Globe::isBatching, &Globe::isSendBatch,
          &Globe::isSendBatchSuccess, &Globe::isSendingBatchData, &Globe::isBatchThreadStarted,
          &Globe::isLastBatchData})
        (main.*flag).store((dialog.*flag).load());
}

bool requestOutstanding() {
    const Globe& g = globe();
    return (g.isCommit && !g.isApplicationBackground) || !g.delayRequestUrl.get().isEmpty();
}

void serverAnswered() {
    globe().isOnLine = true;
}

void networkLost() {
    globe().isOnLine = false;
    globe().isChickingNetWork = true;
}

void networkBack() {
    globe().isOnLine = true;
}

void batchModeEndedByCheck() {
    leaveBatchMode();
    if (globe().isApplicationBackground)
        globe().isCommit = false;
}

void networkCheckEnded() {
    globe().isChickingNetWork = false;
}

void batchSendingStarted(int storedRecords) {
    Globe& g = globe();
    g.isSendingBatchData = true;
    g.isSendBatchSuccess = true;
    g.isSendBatch = true;
    g.isBatchingException = false;
    if (!std::exchange(drainGoesOn, true))
        g.sendBatchDataIndex = 0;
    g.batchDataCount = g.sendBatchDataIndex + storedRecords;
}

void batchThreadStarted(QThread* thread) {
    Globe& g = globe();
    g.isSendBatchSuccess = true;
    if (!g.isSendBatch)
        g.sendBatchDataIndex = 0;
    g.batchThread = QPointer<QThread>(thread);
    g.isBatchThreadStarted = true;
}

void batchLoopSending() {
    globe().isSendingBatchData = true;
    globe().isSendBatchSuccess = false;
}

void batchRecordTaken() {
    globe().isSendBatchSuccess = false;
}

void batchRecordRead(bool last) {
    globe().isLastBatchData = last;
}

void batchFileFoundEmpty() {
    Globe& g = globe();
    QThread* thread = g.batchThread.get().data();
    if (!thread)
        return;
    g.isSendingBatchData = false;
    g.isSendBatchSuccess = false;
    g.isBatchThreadStarted = false;
    thread->requestInterruption();
}

void batchRecordRemoved(bool last) {
    if (last) {
        globe().isLastBatchData = true;
        batchFileFoundEmpty();
    } else {
        globe().isSendBatchSuccess = true;
    }
}

void batchRecordHandedOut() {
    globe().isSendBatch = true;
}

void batchRecordDeferred() {
    globe().isSendBatchSuccess = true;
}

void batchRecordAnswered() {
    ++globe().sendBatchDataIndex;
}

// The refused record keeps its number: it is the one the retry sends again. Counting it back would
// leave the number one short of the count once the retry is answered.
void batchRecordRefused() {
    globe().isSendBatchSuccess = false;
}

void storedRecordsLeft() {
    Globe& g = globe();
    g.isOnLine = false;
    g.hasMessage = false;
    g.isSendBatch = false;
    g.isSendingBatchData = false;
}

void gpsSenderStarted() {
    globe().isGPSEffict = true;
}

void cachePageStored(bool runComplete) {
    Globe& g = globe();
    g.isCommit = false;
    if (!runComplete)
        return;
    g.isCacheComplete = true;
    g.isCacheRequest = false;
    g.allCacheUrls = QStringList();
    g.isSendCommenRequest = false;
}

void cacheRunFailed(bool shown) {
    Globe& g = globe();
    g.isCommit = false;
    if (!shown)
        return;
    g.isSendCommenRequest = false;
    g.isCacheRequest = false;
    g.isCacheComplete = false;
}

void batchScreenSending() {
    Globe& g = globe();
    g.sendBatchDataIndex = 1;
    g.isSendingBatchData = true;
    drainGoesOn = false;
}

// The page the screen leaves for is the stored one, not the answer to a last record.
void batchScreenGaveUp() {
    globe().isBatching = false;
    globe().isSendBatch = false;
    globe().isLastBatchData = false;
}

void batchDialogClosed() {
    globe().isCacheDialog = false;
    globe().isShowCacheDialog = false;
}

void batchDialogFinished() {
    Globe& g = globe();
    g.isSendingBatchData = false;
    g.isLastBatchData = false;
    g.isSendBatch = false;
    g.hasMessage = false;
    g.sendBatchDataIndex = 0;
    drainGoesOn = false;
    if (QThread* thread = g.batchThread.get().data())
        thread->requestInterruption();
}

void lastBatchRecordSettled() {
    if (!globe().isInBatchSendController)
        globe().isLastBatchData = false;
}

} // namespace RequestFlow
