// ViewController: the one path of a page's request, whether a button, the last input or a scan
// hands it in: parked behind a GPS report, a cached page, a stored batch record or the server.
#include "pagerunner/ViewController.h"

#include "core/Globe.h"
#include "core/Logging.h"
#include "core/Tools.h"
#include "pagelink/BatchRstService.h"
#include "pagelink/SocketErrorHandler.h"
#include "pagelink/TCPSocketClient.h"
#include "platform/TapOrDrag.h"

RequestRoute ViewController::submitRequest(const PageSubmission& submission) {
    completePageBuild();
    const RequestRoute route =
        RequestFlow::route(submission.purpose, submission.request, RequestFlow::currentConditions());
    if (route == RequestRoute::Refused)
        return route;
    if (route == RequestRoute::ParkedBehindGps) {
        parkBehindGps(submission);
        return route;
    }
    // A record stored offline is stored at once and goes nowhere now: it is no request of the page's
    // under way, which would hold back the stored GPS reports, and no overlay holds the form from its
    // next entry.
    if (route != RequestRoute::StoredAsBatchRecord) {
        RequestFlow::pageRequestHandedIn(submission.purpose);
        showSubmitOverlay(submission.origin);
    }
    switch (route) {
    case RequestRoute::CacheRun:
        Globe::getInstall()->allCacheUrls = submission.pageName.split(QLatin1Char(';'), Qt::SkipEmptyParts);
        toCacheMutiPages();
        break;
    case RequestRoute::CachedPage:
        // A scanned submit opens it after the same pause as the batch commit.
        if (submission.origin == SubmitOrigin::Scan)
            scheduleCacheJob(QStringLiteral("0"));
        else
            openCachedPage(submission.pageName, submission.origin == SubmitOrigin::Button);
        break;
    case RequestRoute::StoredAsBatchRecord:
        storeBatchRecord(submission.request);
        focusKeptForm();
        break;
    default:
        RequestFlow::leaveBatchMode();
        TCPSocketClient::getInstall()->sendDataToServer(submission.request, submission.purpose);
        break;
    }
    return route;
}

// A cache run waits as the request for its first page; its answer fetches the pages after it.
void ViewController::parkBehindGps(const PageSubmission& submission) {
    QString request = submission.request;
    if (submission.purpose == RequestPurpose::CacheRun) {
        const QStringList urls = submission.pageName.split(QLatin1Char(';'), Qt::SkipEmptyParts);
        if (urls.isEmpty())
            return;
        Globe* globe = Globe::getInstall();
        globe->allCacheUrls = urls;
        globe->cacheRequestUrl = urls.first();
        request = TCPSocketClient::getInstall()->setURL(urls.first());
    }
    RequestFlow::park(request, submission.purpose);
    showProgress(QStringLiteral("Waiting..."));
    qCInfo(lcPageRunner) << "a GPS report is in flight; the request waits for its answer";
}

// A scan submits without an overlay, so that the next scan is not held up by one.
void ViewController::showSubmitOverlay(SubmitOrigin origin) {
    switch (origin) {
    case SubmitOrigin::Button:
        progressHudRemove();
        showLoadingOverlay(this, Globe::getInstall()->isCacheRequest ? QStringLiteral("Caching...")
                                                                     : QStringLiteral("Loading"));
        progress = Globe::getInstall()->mProgress.get();
        break;
    case SubmitOrigin::LastInput:
        showProgress(QStringLiteral("Loading"));
        break;
    case SubmitOrigin::Scan:
    case SubmitOrigin::Splash:
        break;
    }
}

// A button's cached page first stores the commit its press chose for offline use, or for behind the
// stored records.
void ViewController::openCachedPage(const QString& name, bool storeCommitUrlInBatch) {
    Globe* globe = Globe::getInstall();
    BatchRstService* service = BatchRstService::getInstall();
    const std::optional<QByteArray> page = service->readCachePage(name);
    if (page && storeCommitUrlInBatch && (!globe->isOnLine || !service->isEmpty()) &&
        !globe->commitUrlInBatch.get().isEmpty()) {
        const QString stored =
            setCommitParam(TCPSocketClient::getInstall()->setURL(globe->commitUrlInBatch.get()));
        // A store that failed keeps nothing of the entry but the form: it stays as typed, so that the
        // same Save stores it once there is room.
        if (!stored.startsWith(RequestFlow::illegalRequest)) {
            if (!SocketErrorHandler::saveToBatchFile()(stored.toUtf8())) {
                Tools::showTextToast(QStringLiteral("Save Fail"));
                dropLoadingOverlay();
                focusKeptForm();
                return;
            }
            TapOrDrag::requestHandedIn();
        }
    }
    if (page)
        globe->currentBatchPageName = name;
    if (!page || !service->showCachePage(*page)) {
        dropLoadingOverlay();
        return service->showCacheDialog(3);
    }
    RequestFlow::setBatchMode(true);
}

void ViewController::storeBatchRecord(const QString& request) {
    const bool stored = SocketErrorHandler::saveToBatchFile()(request.toUtf8());
    if (stored)
        TapOrDrag::requestHandedIn();
    Tools::showTextToast(stored ? QStringLiteral("Save Succeed") : QStringLiteral("Save Fail"));
}
