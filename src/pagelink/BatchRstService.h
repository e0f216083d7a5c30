#pragma once

#include "core/OwnedThread.h"
#include "core/ProcessInstance.h"

#include "pagelink/BatchOptionEntity.h"
#include "pagelink/StoredRecordRoads.h"

#include <QByteArray>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>

#include <atomic>
#include <chrono>
#include <mutex>
#include <optional>

struct BatchRecords;

// The batch file Documents/Batchs/<batch path>/batch.rst: requests committed while the server
// cannot be reached, one record each, behind a 64-byte header; and the sending of its records, one
// at a time, oldest first. Every change writes a whole new file and renames it over the old one,
// under the one lock that every read-modify-write of the file takes.
// The one owner of the stored records: it knows the record at the head and its phase, and every
// road that sends, resends, stores or leaves a record asks it first (StoredRecordRoads). A record
// leaves the file only on its own answer.
class BatchRstService {
public:
    static BatchRstService* getInstall();

    // Stores a request made in batch mode, or sends it at once when online with nothing stored;
    // false when the request is empty or could not be stored.
    bool saveCacheRstToFile(const QByteArray& request);
    // Appends one record (the request, "&_bi=" and the time of storing); false, with the file as it
    // was, when it could not be written or the file is full.
    bool writeDataToFileWith(const QByteArray& request, const QString& path);
    // The first record; none when the file holds none.
    std::optional<QByteArray> getBatchDataFromRstFile();
    // Removes the first record; the file goes with the last one. A removal that cannot be written
    // (a full disk) is remembered: the record is read no more, and the next write of the file
    // leaves it out.
    void updateBatchRstFile();
    // Writes the removals a full disk held back, when there is room now; true when none is held any
    // more. Tried again by itself every few seconds while one is held, and at the next record sent,
    // at each tick of the network check and at a quit. Any thread.
    bool writeHeldRemovals();
    // Writes back the records of a damaged file that a full disk kept as it was, the file as found
    // going aside; true when no such file is left. Any thread.
    bool writeBackDamaged();
    // The number of records; also kept in Globe.batchDataCount.
    int getbatchDataCount();
    bool isEmpty();
    // The little-endian value of the 2 or 4 bytes at the offset; 0 when the data is shorter.
    static quint32 data2Int(const QByteArray& data, int start, int size);

    // Starts the sending thread on the server link's batch thread. Main thread only.
    void startSendBatchData();
    // The sending thread's loop.
    void sendJob(const OwnedThread::Sleeper& sleep);
    // Has the main thread send the head record, unless it is in flight. Any thread.
    void sendBatchData();
    // Hands the request of the head record to the server link and tells the screen. Main thread only.
    void sendBatchRequestInMainThread(const QString& request);

    // The head record and its phase. The rest is main thread only.
    HeadPhase headPhase() const { return phase_; }
    RecordTurn turnFor(RecordRoad road, const QString& lastRequest = QString());
    // Reads the head record, puts it in flight and answers it as it goes out; none without one.
    std::optional<QString> takeHeadForSending();
    // Whether the server link may send its last request again; a stored record's resend puts it in
    // flight again.
    bool resendAllowed(const QString& lastRequest);
    // The answer to the record in flight: without a message it leaves the file, when it is still the
    // head; with one it stays first.
    void headAnswered();
    void headRefused();
    // The record in flight failed on its way: it waits for a retry.
    void headFailed();
    // The road leaves the head record to the network check, when its turn says so: offline, with the
    // check running. Answers whether it did.
    bool leaveHead(RecordRoad road, const QString& lastRequest = QString());
    // The batch sending screen to update (a BatchSendScreen), or none.
    QObject* batchSendDataViewController() const { return screen_.data(); }
    void setBatchSendDataViewController(QObject* screen) { screen_ = screen; }

    // Stored pages (BatchRstServiceCache.cpp): whole page answers kept as ".zqk" files in the batch
    // folder and its sub-folders. Folders are walked depth first, entries in name order; a folder
    // that cannot be listed counts as empty. Main thread only.
    // Documents/Batchs/<batch path>; none when the batch path is refused.
    static std::optional<QString> storedPagesFolder();
    // Stores the answer of the cache request Globe.cacheRequestUrl; false when nothing was written.
    bool cachePage(const QByteArray& page);
    bool cacheFileNotCreatDirectory(const QString& address, const QString& folder, const QByteArray& page);
    // The page a "file://" address names; none when it is missing, empty or refused.
    std::optional<QByteArray> readCachePage(const QString& url);
    std::optional<QByteArray> readCachePageFromBatchPath(const QString& url, const QString& folder);
    // Searches the batch folder for the batch menu in any case of letters; sets Globe.batchMenuPath.
    bool isExistBatchMenuFile();
    bool batchMenuInfile(const QString& folder);
    std::optional<QByteArray> readBatchMenu(const QString& path);
    // Whether any file under the batch folder ends in ".zqk".
    bool isExistZqkFileInBatchDir();
    bool filesListInPath(const QString& folder);
    bool isExistFileInBatchPath(const QString& name);
    // Every file under Documents/Batchs/<sub-folder> but a batch menu lying directly in it.
    QStringList searchAllZqkFile(const QString& subFolder);
    void searchEchoZqkFiles(const QString& folder, QStringList& list);
    // One row per file that is not the batch file.
    QList<BatchOptionEntity> allZqkFilesCache(const QStringList& paths);
    // The result alert: 1 "cache_page_success", 2 "cache_page_fail", 3 "batch_page_not_find",
    // 4 "not_exist_batch_file"; other kinds show nothing.
    void showCacheDialog(int kind);
    // Shows stored page bytes as the server's answer, out of batch mode for the time of the call;
    // false, with nothing shown, when not even the page header decodes.
    bool showCachePage(const QByteArray& page);
    // Shows the list of stored pages in the page's content view; false when there are none.
    bool showCacheList();

    static constexpr std::chrono::milliseconds offlineWait{800};
    static constexpr std::chrono::milliseconds answerWait{1000};
    static constexpr std::chrono::milliseconds idleWait{300};

private:
    friend class ProcessInstance<BatchRstService>;
    BatchRstService() = default;
    std::optional<QString> batchFilePath() const;
    // The records of the file still to send; none when it is missing or empty, or holds no record,
    // in which case it is moved aside. Called with the lock held.
    std::optional<BatchRecords> loadLocked(const QString& path);
    std::optional<BatchRecords> readLocked(const QString& path);
    // Leaves out the answered records whose removal is not written yet.
    std::optional<BatchRecords> withoutAnsweredLocked(const QString& path, BatchRecords records);
    bool writeLocked(const QString& path, const BatchRecords& records);
    // The file without its answered records, written when there are such; records as loaded.
    void writeHeldRemovalsLocked(const QString& path, const std::optional<BatchRecords>& records);

    // The first record, with nothing else changed; none when the file holds none.
    std::optional<QByteArray> headRecord();
    void sendHead(RecordRoad road);

    std::mutex lock_;
    // The file's first records, answered, whose removal could not be written yet; oldest first.
    QList<QByteArray> answeredUnwritten_;
    // The file holds foreign pieces, and its records could not be written back without them yet.
    bool damageUnwritten_ = false;
    QPointer<QObject> screen_;
    std::atomic<HeadPhase> phase_{HeadPhase::Waiting};
    // The record last handed to the link, and its request as it went out.
    QByteArray recordOut_;
    QString requestOut_;
};
