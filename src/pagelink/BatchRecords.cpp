/*
 * Turns the batch file's bytes into records and back, without touching the file itself. Parsing
 * cuts off the header, splits the rest at line feeds and sorts each piece into a record, a foreign
 * piece or nothing. Changes are made on a copy, so a caller still has the old state when writing
 * the new one fails. The text for sending is shaped from a single record and changes nothing
 * stored.
 */
#include "pagelink/BatchRecords.h"

#include "pagelink/BatchRstModel.h"
#include "pagelink/BatchRstService.h"

#include <QStringDecoder>

#include <algorithm>

namespace {

const QByteArray separator = QByteArrayLiteral("\r\n");
// The offsets follow from the field sizes: length at 30, count at 34, reserved bytes from 36 up to
// 64.
constexpr int lengthAt = BatchRstModel::rstCache;
constexpr int countAt = lengthAt + BatchRstModel::rstLength;
constexpr int reservedAt = countAt + BatchRstModel::rstDataIndex;

// Zero bytes are what a file keeps of a write that never reached the disk, not a request.
bool isRecord(const QByteArray& piece) {
    return std::any_of(piece.begin(), piece.end(), [](char byte) { return byte != '\0'; });
}

// A stored record holds no control byte: a bare line feed parts records as CR LF does.
void takeRecords(const QByteArray& text, BatchRecords& file) {
    qsizetype from = 0;
    // Text that ends in a line feed gives one last empty piece, which counts neither as a record
    // nor as damage.
    while (from <= text.size()) {
        qsizetype end = text.indexOf('\n', from);
        if (end < 0)
            end = text.size();
        QByteArray piece = text.mid(from, end - from);
        if (piece.endsWith('\r'))
            piece.chop(1);
        if (BatchRecords::isStoredRequest(piece))
            file.records.append(piece);
        else if (isRecord(piece))
            ++file.foreignPieces;
        from = end + 1;
    }
}

// The writer stores UTF-8 text whose values are escaped; a control byte or a byte that is no UTF-8
// came from elsewhere.
bool isWrittenText(const QByteArray& piece) {
    // Without the cast, UTF-8 bytes from 0x80 up would be negative where char is signed and pass
    // for control bytes.
    const bool control = std::any_of(piece.begin(), piece.end(),
                                     [](char byte) { return quint8(byte) < 0x20 || byte == '\x7F'; });
    if (control)
        return false;
    // Decoding is done only for its error flag; Stateless makes a sequence cut off at the end an
    // error too.
    QStringDecoder utf8(QStringDecoder::Utf8, QStringConverter::Flag::Stateless);
    [[maybe_unused]] const QString text = utf8.decode(piece);
    return !utf8.hasError();
}

} // namespace

bool BatchRecords::isStoredRequest(const QByteArray& piece) {
    static const QByteArray marker = QByteArrayLiteral("&_bi=");
    constexpr qsizetype digits = 14;
    // Marker and time take the last 5 + 14 = 19 bytes. A shorter piece, or one with no request
    // before them, fails the first test, which also keeps sliced within range.
    const qsizetype markerAt = piece.size() - digits - marker.size();
    return markerAt > 0 && piece.sliced(markerAt, marker.size()) == marker &&
           std::all_of(piece.end() - digits, piece.end(), [](char c) { return c >= '0' && c <= '9'; }) &&
           isWrittenText(piece);
}

std::optional<BatchRecords> BatchRecords::parse(const QByteArray& bytes) {
    if (bytes.size() < BatchRstModel::headerSize)
        return std::nullopt;
    BatchRecords file;
    takeRecords(bytes.mid(BatchRstModel::headerSize), file);
    if (file.records.isEmpty())
        return std::nullopt;
    file.pageName = bytes.left(BatchRstModel::rstCache);
    file.totalLength = BatchRstService::data2Int(bytes, lengthAt, BatchRstModel::rstLength);
    file.headerCount = quint16(BatchRstService::data2Int(bytes, countAt, BatchRstModel::rstDataIndex));
    file.reserved = bytes.mid(reservedAt, BatchRstModel::rstTempData);
    return file;
}

QByteArray BatchRecords::bytes() const {
    BatchRstModel model;
    model.cache = pageName;
    model.len = BatchRstModel::littleEndian(totalLength, BatchRstModel::rstLength);
    // Counted from the list, not taken from headerCount, so a wrong count in the file is put right
    // by the next write.
    model.dataIndex = BatchRstModel::littleEndian(quint32(records.size()), BatchRstModel::rstDataIndex);
    QByteArray header = model.getBatchRstData();
    // The model leaves these bytes zero; those read from the file are put back. After appended
    // there are none, and the zeros stay.
    header.replace(reservedAt, reserved.size(), reserved);
    return header + records.join(separator);
}

BatchRecords BatchRecords::appended(const QByteArray& request, const QString& pageInForce,
                                    const QString& storedAt) const {
    BatchRecords next = *this;
    next.pageName = pageInForce.toUtf8().left(BatchRstModel::rstCache);
    next.reserved.clear();
    // Neither the separator nor the 19 bytes of marker and time are added: 100 and a request of 40
    // bytes give 140.
    next.totalLength = (records.isEmpty() ? 0 : totalLength) + quint32(request.size());
    next.records.append(request + "&_bi=" + storedAt.toUtf8());
    return next;
}

BatchRecords BatchRecords::withoutFirst() const {
    BatchRecords next = *this;
    if (!next.records.isEmpty())
        next.records.removeFirst();
    // Measured anew, unlike in appended: two records of 50 bytes left give 50 + 2 + 50 = 102, none
    // give 0.
    next.totalLength = quint32(next.records.join(separator).size());
    return next;
}

QString BatchRecords::textToSend(const QString& record, bool last, bool batchScreenOpen,
                                 const std::optional<QString>& firstRequestCv) {
    static const QString requestId = QStringLiteral("&_ri=");
    QString text = record;
    if (text.contains(requestId)) {
        const QStringList parts = text.split(requestId);
        // "a=1&_ri=7&b=2" becomes "a=1&b=2"; an item at the very end is cut off with nothing after
        // it.
        const qsizetype rest = parts.last().indexOf(QLatin1Char('&'));
        text = parts.first() + (rest < 0 ? QString() : parts.last().mid(rest));
    }
    // The order is fixed: the last record with the batch screen closed ends in "LB", and "&_cv="
    // comes after that.
    if (last)
        text += QLatin1Char('L');
    if (!batchScreenOpen)
        text += QLatin1Char('B');
    if (firstRequestCv)
        text += QStringLiteral("&_cv=") + *firstRequestCv;
    return text;
}
