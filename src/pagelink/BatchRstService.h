#pragma once

#include "core/OwnedThread.h"

#include <QByteArray>
#include <QObject>
#include <QPointer>
#include <QString>

#include <chrono>
#include <mutex>
#include <optional>

struct BatchRecords;

// The batch file Documents/Batchs/<batch path>/batch.rst: requests committed while the server
// cannot be reached, one record each, behind a 64-byte header; and the sending of its records, one
// at a time, oldest first. Every change writes a whole new file and renames it over the old one,
// under the one lock that every read-modify-write of the file takes.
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
    // Removes the first record; the file goes with the last one.
    void updateBatchRstFile();
    // The number of records; also kept in Globe.batchDataCount.
    int getbatchDataCount();
    bool isEmpty() const;
    // The little-endian value of the 2 or 4 bytes at the offset; 0 when the data is shorter.
    static quint32 data2Int(const QByteArray& data, int start, int size);

    // Starts the sending thread on the server link's batch thread. Main thread only.
    void startSendBatchData();
    // The sending thread's loop.
    void sendJob(const OwnedThread::Sleeper& sleep);
    // Reads the first record and hands it to the main thread for sending. Any thread.
    void sendBatchData();
    // Sends the record unless another request is in flight. Main thread only.
    void sendBatchRequestInMainThread(const QString& request);
    // The batch sending screen to update (a BatchSendScreen), or none.
    QObject* batchSendDataViewController() const { return screen_.data(); }
    void setBatchSendDataViewController(QObject* screen) { screen_ = screen; }

    static constexpr std::chrono::milliseconds offlineWait{800};
    static constexpr std::chrono::milliseconds answerWait{1000};
    static constexpr std::chrono::milliseconds idleWait{300};

private:
    BatchRstService() = default;
    std::optional<QString> batchFilePath() const;
    // The records of the file; none when it is missing or empty, or holds no record, in which case
    // it is moved aside. Called with the lock held.
    std::optional<BatchRecords> loadLocked(const QString& path);
    bool writeLocked(const QString& path, const BatchRecords& records);

    std::mutex lock_;
    QPointer<QObject> screen_;
};
