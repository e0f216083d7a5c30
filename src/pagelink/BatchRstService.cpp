#include "pagelink/BatchRstService.h"

#include "core/FileWriter.h"
#include "core/Globe.h"
#include "core/Logging.h"
#include "core/RWFile.h"
#include "core/Tools.h"
#include "pagelink/BatchRstModel.h"
#include "pagelink/RequestFlow.h"
#include "pagelink/TCPSocketClient.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace {
const QString batchFileName = QStringLiteral("batch.rst");
const QString batchFolder = QStringLiteral("Batchs");
constexpr int lengthOffset = BatchRstModel::rstCache;
constexpr int countOffset = lengthOffset + BatchRstModel::rstLength;

// Creates the batch folder chain and an empty owner-only batch file when they are missing.
bool ensureBatchFile(const QString& path) {
    if (!QDir().mkpath(QFileInfo(path).absolutePath()))
        return false;
    return QFileInfo::exists(path) || FileWriter::writePrivately(path, QByteArray());
}
} // namespace

BatchRstService* BatchRstService::getInstall() {
    static BatchRstService service;
    return &service;
}

bool BatchRstService::saveCacheRstToFile(const QByteArray& request) {
    if (request.isEmpty())
        return false;
    const auto path = RWFile::pathOf(batchFileName, batchFolder);
    if (!path || !ensureBatchFile(*path)) {
        qCWarning(lcPageLink) << "the batch file cannot be created; the request is not stored";
        return false;
    }
    Globe* globe = Globe::getInstall();
    if (globe->isOnLine && RWFile::fileIsEmptyAtPath(batchFileName, batchFolder)) {
        RequestFlow::batchRecordHandedIn();
        TCPSocketClient::getInstall()->sendDataToServer(QString::fromUtf8(request));
        return true;
    }
    // Online with records still waiting: stored behind them, so the server gets them in order.
    return writeDataToFileWith(request, *path);
}

bool BatchRstService::writeDataToFileWith(const QByteArray& request, const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadWrite)) {
        qCWarning(lcPageLink) << "the batch file cannot be opened:" << file.errorString();
        return false;
    }
    const QByteArray header = file.read(BatchRstModel::headerSize);
    const bool empty = file.size() == 0;
    BatchRstModel model;
    model.cache = Globe::getInstall()->currentXmlCache.get().toUtf8();
    const quint32 length = (empty ? 0 : data2Int(header, lengthOffset, 4)) + quint32(request.size());
    const quint32 count = (empty ? 0 : data2Int(header, countOffset, 2)) + 1;
    model.len = BatchRstModel::littleEndian(length, BatchRstModel::rstLength);
    model.dataIndex = BatchRstModel::littleEndian(count, BatchRstModel::rstDataIndex);
    QByteArray tail = empty ? QByteArray() : QByteArrayLiteral("\r\n");
    tail += request + "&_bi=" + Tools::getFormatDateStr(QStringLiteral("yyyyMMddHHmmss")).toUtf8();
    const qint64 end = file.size();
    const bool written = file.seek(0) && file.write(model.getBatchRstData()) == BatchRstModel::headerSize &&
                         file.seek(std::max<qint64>(end, BatchRstModel::headerSize)) &&
                         file.write(tail) == tail.size() && file.flush();
    if (!written)
        qCWarning(lcPageLink) << "the batch record could not be written:" << file.errorString();
    return written;
}

int BatchRstService::getbatchDataCount() {
    const auto path = RWFile::pathOf(batchFileName, batchFolder);
    QFile file(path.value_or(QString()));
    const int count = path && file.open(QIODevice::ReadOnly)
                          ? int(data2Int(file.read(BatchRstModel::headerSize), countOffset, 2))
                          : 0;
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
