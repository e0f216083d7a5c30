#include "pagelink/BatchRstService.h"

#include "core/DataRoot.h"
#include "core/FileWriter.h"
#include "core/Globe.h"
#include "core/HeldWrites.h"
#include "core/Logging.h"
#include "core/MainThread.h"
#include "core/RWFile.h"
#include "core/Seam.h"
#include "core/Tools.h"
#include "pagelink/BatchRecords.h"
#include "pagelink/LinkScreens.h"
#include "pagelink/RequestFlow.h"
#include "pagelink/TCPSocketClient.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace {
const QString batchFileName = QStringLiteral("batch.rst");
const QString batchFolder = QStringLiteral("Batchs");
// Between the batch file's name and the time it was moved aside at.
const QString asideMark = QStringLiteral(".bad-");

// Creates the batch folder chain when it is missing. The file itself comes with its first record:
// a record the disk has no room for leaves no empty file behind.
bool ensureBatchFolder(const QString& path) {
    return QDir().mkpath(QFileInfo(path).absolutePath());
}

// The operator learns once where the damaged file went; a log line alone goes unread. The notice
// names the folder from Documents on, then the file, whose name is wider than a phone's notice: its
// line may break before the time stamp, at a zero-width space.
void tellMovedAside(const QString& path, const QString& stamp) {
    const QFileInfo file(path);
    const QString folder =
        QStringLiteral("Documents/") + QDir(DataRoot::documentsPath()).relativeFilePath(file.path());
    const QString name = file.fileName() + asideMark + QChar(0x200B) + stamp;
    runOnMain([folder, name] {
        const QString notice =
            Tools::getLocalizedString(QStringLiteral("batch_file_moved_aside")).arg(folder, name);
        if (LinkScreens* screens = Seam<LinkScreens>::get())
            screens->showCacheAlert(QString(), QString(), notice, QStringLiteral("OK"), {},
                                    Globe::getInstall()->window.get());
    });
}

QString asideStamp() {
    return QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMddHHmmsszzz"));
}

void tellMovedAsideAs(const QString& path, const QString& stamp, const char* damage) {
    qCWarning(lcPageLink).noquote() << "the batch file" << damage << "- moved aside as"
                                    << path + asideMark + stamp;
    tellMovedAside(path, stamp);
}

// A damaged file is kept for a look, out of the way of the next records.
bool moveAside(const QString& path, const char* damage) {
    const QString stamp = asideStamp();
    const bool moved = QFile::rename(path, path + asideMark + stamp);
    if (moved)
        tellMovedAsideAs(path, stamp, damage);
    else
        qCWarning(lcPageLink).noquote() << "the batch file" << damage << "and cannot be moved aside";
    return moved;
}

const char* const foreignDamage = "holds pieces that are no stored request";

// The records of a file with foreign pieces take its place only once written whole, the file as
// found kept aside for a look; on a full disk it stays as it was, nothing of it lost.
bool writeRecords(const QString& path, const BatchRecords& records) {
    if (records.foreignPieces == 0) {
        if (FileWriter::writePrivately(path, records.bytes()))
            return true;
        qCWarning(lcPageLink) << "the batch file could not be written; it stays as it was";
        return false;
    }
    const QString stamp = asideStamp();
    if (FileWriter::writePrivately(path, records.bytes(), path + asideMark + stamp)) {
        tellMovedAsideAs(path, stamp, foreignDamage);
        qCInfo(lcPageLink) << "its" << records.records.size() << "records are written back";
        return true;
    }
    qCWarning(lcPageLink).noquote() << "the batch file" << foreignDamage
                                    << "but its records cannot be written back yet; it stays as it was";
    return false;
}

// The file goes with its last record; the damage it still holds stays for a look.
bool removeFile(const QString& path, const BatchRecords& left) {
    return left.foreignPieces > 0 ? moveAside(path, foreignDamage) : QFile::remove(path);
}
} // namespace

BatchRstService* BatchRstService::getInstall() {
    return ProcessInstance<BatchRstService>::get();
}

std::optional<QString> BatchRstService::batchFilePath() const {
    return RWFile::pathOf(batchFileName, batchFolder);
}

bool BatchRstService::isEmpty() {
    {
        std::lock_guard guard(lock_);
        if (answeredUnwritten_.isEmpty())
            return RWFile::fileIsEmptyAtPath(batchFileName, batchFolder);
    }
    return !headRecord();
}

std::optional<BatchRecords> BatchRstService::loadLocked(const QString& path) {
    std::optional<BatchRecords> records = readLocked(path);
    if (!records) {
        answeredUnwritten_.clear();
        return std::nullopt;
    }
    return answeredUnwritten_.isEmpty() ? records : withoutAnsweredLocked(path, *records);
}

std::optional<BatchRecords> BatchRstService::withoutAnsweredLocked(const QString& path,
                                                                   BatchRecords records) {
    for (const QByteArray& answered : std::as_const(answeredUnwritten_)) {
        if (records.records.isEmpty() || records.records.first() != answered) {
            // The file was replaced behind our back: what it holds now is still to send.
            qCWarning(lcPageLink) << "the batch file changed under its answered records";
            answeredUnwritten_.clear();
            return readLocked(path);
        }
        records = records.withoutFirst();
    }
    if (!records.records.isEmpty())
        return records;
    // Taking a file away needs no room.
    if (removeFile(path, records))
        answeredUnwritten_.clear();
    return std::nullopt;
}

std::optional<BatchRecords> BatchRstService::readLocked(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly) || file.size() == 0)
        return std::nullopt;
    std::optional<BatchRecords> records = BatchRecords::parse(file.readAll());
    file.close();
    if (!records) {
        moveAside(path, "holds no record");
        return std::nullopt;
    }
    // The requests around the damage still go; the file as found stays for a look.
    damageUnwritten_ = records->foreignPieces > 0 && !writeRecords(path, *records);
    if (damageUnwritten_)
        HeldWrites::retry(QStringLiteral("damaged batch file"),
                          [] { return BatchRstService::getInstall()->writeBackDamaged(); });
    else
        records->foreignPieces = 0;
    if (!records->countAgrees())
        qCWarning(lcPageLink) << "the batch file's header counts" << records->headerCount
                              << "records; it holds" << records->records.size();
    return records;
}

// The records still to send take the file's place, the answered ones before them gone with it.
bool BatchRstService::writeLocked(const QString& path, const BatchRecords& records) {
    if (!writeRecords(path, records))
        return false;
    answeredUnwritten_.clear();
    return true;
}

bool BatchRstService::saveCacheRstToFile(const QByteArray& request) {
    if (request.isEmpty())
        return false;
    const auto path = batchFilePath();
    if (!path || !ensureBatchFolder(*path)) {
        qCWarning(lcPageLink) << "the batch file cannot be created; the request is not stored";
        return false;
    }
    if (Globe::getInstall()->isOnLine && isEmpty()) {
        RequestFlow::batchRecordHandedIn();
        TCPSocketClient::getInstall()->sendDataToServer(QString::fromUtf8(request));
        return true;
    }
    // Online with records still waiting: stored behind them, so the server gets them in order. One
    // stored while they go out is one more for the drain to count.
    if (!writeDataToFileWith(request, *path))
        return false;
    if (Globe::getInstall()->isSendingBatchData)
        ++Globe::getInstall()->batchDataCount;
    return true;
}

bool BatchRstService::writeDataToFileWith(const QByteArray& request, const QString& path) {
    std::lock_guard guard(lock_);
    const BatchRecords stored = loadLocked(path).value_or(BatchRecords());
    if (stored.records.size() >= BatchRecords::maxRecords) {
        qCWarning(lcPageLink) << "the batch file is full; the request is not stored";
        return false;
    }
    const QString now = Tools::getFormatDateStr(QStringLiteral("yyyyMMddHHmmss"));
    const BatchRecords next = stored.appended(request, Globe::getInstall()->currentXmlCache.get(), now);
    // The reader would set such a record aside instead of sending it.
    if (!BatchRecords::isStoredRequest(next.records.last())) {
        qCWarning(lcPageLink) << "the request holds bytes no stored record holds; it is not stored";
        return false;
    }
    return writeLocked(path, next);
}

std::optional<QByteArray> BatchRstService::getBatchDataFromRstFile() {
    const auto path = batchFilePath();
    std::optional<BatchRecords> stored;
    if (path) {
        std::lock_guard guard(lock_);
        stored = loadLocked(*path);
    }
    if (!stored) {
        RequestFlow::batchFileFoundEmpty();
        return std::nullopt;
    }
    RequestFlow::batchRecordRead(stored->records.size() == 1);
    return stored->records.first();
}

std::optional<QByteArray> BatchRstService::headRecord() {
    const auto path = batchFilePath();
    if (!path)
        return std::nullopt;
    std::lock_guard guard(lock_);
    const std::optional<BatchRecords> stored = loadLocked(*path);
    if (!stored)
        return std::nullopt;
    return stored->records.first();
}

void BatchRstService::updateBatchRstFile() {
    const auto path = batchFilePath();
    std::unique_lock guard(lock_);
    const std::optional<BatchRecords> stored = path ? loadLocked(*path) : std::nullopt;
    if (!stored) {
        guard.unlock();
        RequestFlow::batchFileFoundEmpty();
        return;
    }
    const BatchRecords rest = stored->withoutFirst();
    const bool last = rest.records.isEmpty();
    const bool removed = last ? removeFile(*path, rest) : writeLocked(*path, rest);
    if (removed && last)
        answeredUnwritten_.clear();
    if (!removed) {
        // Sent again it would reach the server twice: it is remembered as answered instead.
        qCWarning(lcPageLink) << "the answered batch record cannot be taken out of the file yet; it"
                              << "is not sent again";
        answeredUnwritten_.append(stored->records.first());
        HeldWrites::retry(QStringLiteral("answered batch records"),
                          [] { return BatchRstService::getInstall()->writeHeldRemovals(); });
    }
    guard.unlock();
    RequestFlow::batchRecordRemoved(last);
}

bool BatchRstService::writeHeldRemovals() {
    const auto path = batchFilePath();
    if (!path)
        return true;
    std::lock_guard guard(lock_);
    if (!answeredUnwritten_.isEmpty())
        writeHeldRemovalsLocked(*path, loadLocked(*path));
    return answeredUnwritten_.isEmpty();
}

bool BatchRstService::writeBackDamaged() {
    const auto path = batchFilePath();
    if (!path)
        return true;
    std::lock_guard guard(lock_);
    if (damageUnwritten_ && !readLocked(*path))
        damageUnwritten_ = false;
    return !damageUnwritten_;
}

// Answered records left in the file by a full disk go out of it once there is room: a quit or a
// crash after that sends none of them again.
void BatchRstService::writeHeldRemovalsLocked(const QString& path,
                                              const std::optional<BatchRecords>& records) {
    if (!records || answeredUnwritten_.isEmpty())
        return;
    if (!writeRecords(path, *records))
        return;
    answeredUnwritten_.clear();
    qCInfo(lcPageLink) << "the answered batch records are taken out of the file now";
}

int BatchRstService::getbatchDataCount() {
    const auto path = batchFilePath();
    int count = 0;
    if (path) {
        std::lock_guard guard(lock_);
        const std::optional<BatchRecords> stored = loadLocked(*path);
        count = stored ? int(stored->records.size()) : 0;
        writeHeldRemovalsLocked(*path, stored);
    }
    Globe::getInstall()->batchDataCount = count;
    return count;
}

quint32 BatchRstService::data2Int(const QByteArray& data, int start, int size) {
    if (start < 0 || size < 0 || data.size() < start + size)
        return 0;
    quint32 value = 0;
    for (int i = size - 1; i >= 0; --i)
        value = (value << 8) | quint8(data[start + i]);
    return value;
}
