#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <QVariantMap>

#include <optional>

// What the page controller reads from the TEC reader's records and the page's RFID settings.
namespace TecReaderRecords {

struct Frequency {
    int number = 0;
    QList<int> automaticList;
};
// The frequency a channel mask selects: the first of bits 4, 10, 16, 22, 23 and 24 that is set,
// else automatic selection.
Frequency frequencyOf(qint64 channelMask);

struct TagReadMode {
    int tagSpeed = 1;
    int millerSubCarrier = 1;
};
// Index: the tag read mode minus 1, or 0 for a mode of 0 or less.
TagReadMode getTagReadModeInfo(int index);

// One barcode record: the symbology letter and the data as text.
struct Barcode {
    QString letter;
    QString text;
};
// Nothing for a record without both fields.
std::optional<Barcode> barcodeOf(const QVariantMap& record);

// The tag IDs of a report, in sorted order.
QStringList tagsOf(const QVariantMap& report);

} // namespace TecReaderRecords
