#pragma once

#include <QString>

#include <optional>

class QThread;
struct Globe;

// What a request handed in by the page is for.
enum class RequestPurpose {
    // A request that carries none of the page's values: a jump, and every request that is not the
    // page's (a GPS report, a stored record, a download, a print's result).
    Page,
    // A commit that batch mode never stores.
    OnlineCommit,
    // A commit that batch mode stores as a batch record while offline.
    Commit,
    // The first of the pages to keep in the offline cache.
    CacheRun,
};

// A commit carries the page's values, and the page's upload records go behind it.
constexpr bool commitsPage(RequestPurpose purpose) {
    return purpose == RequestPurpose::OnlineCommit || purpose == RequestPurpose::Commit;
}

// A request waiting for the one in flight, and what it was handed in for.
struct ParkedRequest {
    QString request;
    RequestPurpose purpose = RequestPurpose::Page;
};

// Where a request handed in by the page goes.
enum class RequestRoute {
    // A page value was refused while the request was built: nothing goes anywhere.
    Refused,
    // A page of the offline cache ("file://"), read without the server.
    CachedPage,
    // A GPS report is in flight: the request waits for its answer.
    ParkedBehindGps,
    CacheRun,
    // Offline in batch mode, or behind stored records: written to the batch file instead of sent.
    StoredAsBatchRecord,
    Server,
};

// What the route of a request depends on besides the request itself.
struct RequestConditions {
    bool online = true;
    bool gpsReportInFlight = false;
    // Globe.isBatching, or Globe.autoBath "1".
    bool batchMode = false;
    // A request is in flight: the page's own, a GPS report or a stored record.
    bool requestInFlight = false;
    // Stored batch records go out while online, one in flight or the next about to go.
    bool storedRecordsGoingOut = false;
    // The batch file holds records: a commit goes behind them, never ahead.
    bool recordsStored = false;
};

// What a press of a page button meets on the link.
enum class PressTurn {
    // Taken now: its request takes its route, and behind a GPS report waits for the report's answer.
    Now,
    // Taken once the stored records are out, with the notice meanwhile. A commit is not held so:
    // it is stored behind them at once, where a quit or a crash cannot lose it.
    AfterStoredRecords,
    // The page's own request is in flight: the press is not taken.
    Refused,
};

// The one owner of a request's life. What is in flight and why, the parked request, the resends
// and how a request ends live in the Globe request flags (isCommit, isSendGPS, isSendBatch,
// isBatching, isPreviousDownloadFileRequest, isFileDownException, hasMessage, isGPSEffict,
// isSendCommenRequest, isCacheRequest, delayRequestUrl), which everything reads as before; only
// these operations write them. Main thread only.
namespace RequestFlow {

// The text the commit builder answers when it refused a page value.
inline const QString illegalRequest = QStringLiteral("url_request_illegal");
inline const QString cachedPagePrefix = QStringLiteral("file://");

RequestRoute route(RequestPurpose purpose, const QString& request, const RequestConditions& conditions);
// A commit goes into the batch file, offline in batch mode or behind stored records, and takes the
// road its button takes offline.
bool commitIsStored(RequestPurpose purpose, const RequestConditions& conditions);
PressTurn pressTurn(RequestPurpose purpose, const RequestConditions& conditions);
RequestConditions currentConditions();
// A request is in flight that one handed in now cannot wait behind: anything but a GPS report,
// whose answer sends what waits for it.
bool refusesRequests(const RequestConditions& conditions);

// The page handed a request in; a cache run marks its answers as pages to keep.
void pageRequestHandedIn(RequestPurpose purpose);
// The page built from the last answer: the next request is not the page's own until handed in.
void pageBuilt();
// A new page controller starts with no cache run.
void cacheRunEnded();
// A new page controller's first request: the page's own, no GPS report or batch record.
void startPageRequest();

// Batch mode: cached pages shown and commits stored while offline.
void setBatchMode(bool on);
void cachedPageOpening();
// A request for the server ends the batch mode of cached pages and stored records.
void leaveBatchMode();

// Starting a request on the connection. False when another is in flight: this one is parked.
bool begin(const QString& request, RequestPurpose purpose);
// The request went out (or failed at once): a page's own request drops any parked one.
void started();
void frameWritten();
void frameStamped(bool download);
// The answer says the file to download is missing.
void downloadRefused();

void park(const QString& request, RequestPurpose purpose);
// The parked request, taken for sending as a page's own; none when none waits.
std::optional<ParkedRequest> takeParked();

// The request in flight, or the one last answered, is the page's own: no GPS report or stored
// record, whose answers leave the page as it is.
bool pageOwnsRequest();
// A GPS report is on the connection, waiting for its answer.
bool gpsReportWaiting();

// A GPS report is handed to the link.
void gpsReportHandedIn();
// A stored batch record goes out by itself: the batch file was empty.
void batchRecordHandedIn();
// A stored batch record is in flight, or not.
void setSendingBatchRecord(bool on);
// Stored batch records are sent in the background, or no longer.
void setSendingBatchRecords(bool on);
void batchRecordsSent();
// The held-back page of the last batch record is shown: no batch record is pending, and no GPS
// report but one waiting for its answer.
void heldBackPageShown();

// The request in flight ended without a page for the controller (a file, a cache, a print, a
// stored page shown instead), or with one the controller takes.
void ended();
// An answer is read: no server message until its page says so. Settled, it is read no more.
void answerArriving();
void answerSettled();
// The answer carries a button of kind 17: the next stored record goes without a tap.
void nextBatchRecordGoesByItself();
// The answer being read is a GPS report's; or the stored record's in flight, as it was when the
// answer arrived.
bool answersGpsReport();
bool answersBatchRecord();
// A server message in the answer: the request failed, for the GPS, batch and download bookkeeping.
// A GPS report sent on a timer is sent again.
void messageArrived(bool gpsReportsTimed);
void gpsReportRefused();
// A stored page is shown in place of the server's answer.
void storedPageShown();
// An answer with a page: a server message in it leaves a GPS report to be sent again.
void pageAnswered(bool withMessage);
// The answer of a GPS report or a batch record was handled.
void backgroundAnswerArrived(bool lastBatchRecord);
// A server message or a connection failure: the page keeps what it shows.
void failed();
// A GPS report's or batch record's failure, so that the retry sends it again.
void backgroundRequestFailed();
// A failed GPS report ends with nothing shown: it leaves no message behind to hold back what was
// stored, and nothing to send again.
void gpsReportFailed();
// One of the automatic resends of a failed request.
void prepareResend(bool download);

// The jobs of the error dialog's buttons.
void prepareRetry();
void prepareStoreAfterFailure();
void endForSettings();
// The resends a failed request gets before the error dialog shows.
void reloadResends();

// Leaving the settings: a request parked meanwhile is dropped.
void dropParkedForSettings();
// The alert that the server settings changed shows, or has gone: its button sends the start
// request to the new server, and reports wait until then, as they do behind a message.
void serverChangeAlertShown(bool shown);
// A message or the alert of changed server settings shows: nothing goes in the background.
bool messageShown();
// The start request sent again from the settings, whatever was in flight.
void restartFromSettings();
// A dialog page closed: the connection and batch sending state its Globe learnt goes back to the
// main one, since the network check and the batch sender write whichever instance answers.
void dialogClosed(const Globe& dialog, Globe& main);

// Batch sending and the network check. These also run on the sending and the check thread; each
// writes Globe's atomics only.

// A request is in flight or parked: no stored record may be handed to the link now.
bool requestOutstanding();
// An answer came whole from the server.
void serverAnswered();
// The network check's probe failed, or succeeded.
void networkLost();
void networkBack();
// The server is back with nothing outstanding: batch mode ends.
void batchModeEndedByCheck();
void networkCheckEnded();
// The network check starts sending what was stored, or goes on with a drain it started: the
// records that drain sent count among the stored ones.
void batchSendingStarted(int storedRecords);
// The sending thread starts, registered in Globe.batchThread.
void batchThreadStarted(QThread* thread);
// The sending loop sends the next record.
void batchLoopSending();
// The first record is read for sending; it is the last one, or not.
void batchRecordTaken();
void batchRecordRead(bool last);
// The batch file holds no record: a registered sending thread is cancelled.
void batchFileFoundEmpty();
// The answered record left the file; it was the last one, or not.
void batchRecordRemoved(bool last);
// A record is handed to the link, or waits: another request is in flight.
void batchRecordHandedOut();
void batchRecordDeferred();
// The answer to a record: without a message it counts, with one the record stays first.
void batchRecordAnswered();
void batchRecordRefused();

// The operator left the stored records to the network check: the terminal works offline, with no
// message to hold the check back.
void storedRecordsLeft();

// The sending of stored GPS records starts: the first record may go.
void gpsSenderStarted();

// Cache runs and the batch sending screen.

// A page of the cache run was stored: the next address goes, or the run is complete.
void cachePageStored(bool runComplete);
// The cache run ended before its last page: the request ends; the run's flags reset when the
// operator was shown the run (its overlay).
void cacheRunFailed(bool shown);
// The batch sending screen sends the first record.
void batchScreenSending();
// The batch sending screen gives up sending: the terminal works with its stored pages, not the
// answer to a record.
void batchScreenGaveUp();
// A button of the background dialog was tapped: the dialog is gone.
void batchDialogClosed();
// The background dialog found the batch file empty after the last record.
void batchDialogFinished();
// The answer to the last record was handled with the batch sending screen closed.
void lastBatchRecordSettled();

} // namespace RequestFlow
