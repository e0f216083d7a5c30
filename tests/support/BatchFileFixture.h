#pragma once

#include <QByteArray>
#include <QList>
#include <QString>

// The batch file batch.rst as its format has it: a 64-byte header (page name 30 bytes, total
// length 4 bytes and record count 2 bytes little-endian, 28 reserved bytes), then the records
// separated by CR LF.
struct BatchFileFixture {
    QByteArray pageName;
    quint32 totalLength = 0;
    quint16 count = 0;
    QByteArray reserved = QByteArray(28, '\0');
    QList<QByteArray> records;
    // The bytes were a whole header.
    bool whole = false;

    // A file of these records; the count and length as given.
    QByteArray bytes() const;
    // Writes these bytes as the file at the path, making its folder; false when it cannot.
    bool write(const QString& path) const;
    static BatchFileFixture parse(const QByteArray& bytes);
    static BatchFileFixture read(const QString& path);
    // A record as the terminal stores it: the request, "&_bi=" and a 14-digit time.
    static bool isStoredRecord(const QByteArray& record);
};
