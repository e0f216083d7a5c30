#pragma once

#include <QByteArray>
#include <QString>

// The batch file Documents/Batchs/<batch path>/batch.rst: requests committed while the server
// cannot be reached, one record each, behind a 64-byte header.
class BatchRstService {
public:
    static BatchRstService* getInstall();

    // Stores a request made in batch mode, or sends it at once when online with nothing stored;
    // false when the request is empty or could not be stored.
    bool saveCacheRstToFile(const QByteArray& request);
    // Appends one record (the request, "&_bi=" and the time of storing) and rewrites the header.
    bool writeDataToFileWith(const QByteArray& request, const QString& path);
    // The record count of the header; also kept in Globe.batchDataCount.
    int getbatchDataCount();
    // The little-endian value of the 2 or 4 bytes at the offset; 0 when the data is shorter.
    static quint32 data2Int(const QByteArray& data, int start, int size);

private:
    BatchRstService() = default;
};
