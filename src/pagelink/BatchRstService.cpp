#include "pagelink/BatchRstService.h"

#include "core/FileWriter.h"
#include "core/Globe.h"
#include "core/Logging.h"
#include "core/RWFile.h"
#include "core/Tools.h"
#include "pagelink/BatchRecords.h"
#include "pagelink/RequestFlow.h"
#include "pagelink/TCPSocketClient.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace {
const QString batchFileName = QStringLiteral("batch.rst");
const QString batchFolder = QStringLiteral("Batchs");

// Creates the batch folder chain and an empty owner-only batch file when they are missing.
bool ensureBatchFile(const QString& path) {
    if (!QDir().mkpath(QFileInfo(path).absolutePath()))
        return false;
    return QFileInfo::exists(path) || FileWriter::writePrivately(path, QByteArray());
}

// A damaged file is kept for a look, out of the way of the next records.
bool moveAside(const QString& path, const char* damage) {
    const QString aside = path + QStringLiteral(".bad-") +
                          QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMddHHmmsszzz"));
    const bool moved = QFile::rename(path, aside);
    if (moved)
        qCWarning(lcPageLink).noquote() << "the batch file" << damage << "- moved aside as" << aside;
    else
        qCWarning(lcPageLink).noquote() << "the batch file" << damage << "and cannot be moved aside";
    return moved;
}
} // namespace

BatchRstService* BatchRstService::getInstall() {
    return ProcessInstance<BatchRstService>::get();
}

std::optional<QString> BatchRstService::batchFilePath() const {
    return RWFile::pathOf(batchFileName, batchFolder);
}

bool BatchRstService::isEmpty() const {
    return RWFile::fileIsEmptyAtPath(batchFileName, batchFolder);
}

std::optional<BatchRecords> BatchRstService::loadLocked(const QString& path) {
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
    if (records->foreignPieces > 0 && moveAside(path, "holds pieces that are no stored request")) {
        records->foreignPieces = 0;
        if (!writeLocked(path, *records))
            return std::nullopt;
    }
    if (!records->countAgrees())
        qCWarning(lcPageLink) << "the batch file's header counts" << records->headerCount
                              << "records; it holds" << records->records.size();
    return records;
}

bool BatchRstService::writeLocked(const QString& path, const BatchRecords& records) {
    if (FileWriter::writePrivately(path, records.bytes()))
        return true;
    qCWarning(lcPageLink) << "the batch file could not be written; it stays as it was";
    return false;
}

bool BatchRstService::saveCacheRstToFile(const QByteArray& request) {
    if (request.isEmpty())
        return false;
    const auto path = batchFilePath();
    if (!path || !ensureBatchFile(*path)) {
        qCWarning(lcPageLink) << "the batch file cannot be created; the request is not stored";
        return false;
    }
    if (Globe::getInstall()->isOnLine && isEmpty()) {
        RequestFlow::batchRecordHandedIn();
        TCPSocketClient::getInstall()->sendDataToServer(QString::fromUtf8(request));
        return true;
    }
    // Online with records still waiting: stored behind them, so the server gets them in order.
    return writeDataToFileWith(request, *path);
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
    const bool removed = last ? QFile::remove(*path) : writeLocked(*path, rest);
    guard.unlock();
    if (!removed) {
        qCWarning(lcPageLink) << "the answered batch record could not be removed; it goes again";
        return;
    }
    RequestFlow::batchRecordRemoved(last);
}

int BatchRstService::getbatchDataCount() {
    const auto path = batchFilePath();
    int count = 0;
    if (path) {
        std::lock_guard guard(lock_);
        count = int(loadLocked(*path).value_or(BatchRecords()).records.size());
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
