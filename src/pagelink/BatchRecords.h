#pragma once

#include <QByteArray>
#include <QList>
#include <QString>

#include <optional>

// The batch file's contents: the 64-byte header and the records, which are what the file holds
// between CR LF separators (a bare line feed read as one). Pure: bytes in, records out, and back.
struct BatchRecords {
    // The 16-bit count of the header holds no more.
    static constexpr int maxRecords = 0xFFFF;

    QByteArray pageName;
    quint32 totalLength = 0;
    quint16 headerCount = 0;
    QByteArray reserved;
    QList<QByteArray> records;
    // Pieces between separators that are no request of this terminal: damage, never to be sent.
    int foreignPieces = 0;

    // None when the bytes hold no record: shorter than the header, or nothing after it but zero
    // bytes, separators and foreign pieces.
    static std::optional<BatchRecords> parse(const QByteArray& bytes);
    QByteArray bytes() const;
    bool countAgrees() const { return headerCount == records.size(); }
    // What this terminal stores: a request, "&_bi=" and the 14 digits of its time of storing, all of
    // it UTF-8 text without a control byte.
    static bool isStoredRequest(const QByteArray& piece);

    // With one more record, the request and "&_bi=" with the time of storing; the page name is the
    // page's in force. The length adds the request's bytes, as the header has always counted it.
    BatchRecords appended(const QByteArray& request, const QString& pageInForce,
                          const QString& storedAt) const;
    // Without the first record; the length is that of the records left, separators included.
    BatchRecords withoutFirst() const;

    // A stored record as it goes out: without its stored "&_ri=" item, since the server link adds a
    // fresh one; "L" on the last record and "B" while the batch screen is closed, after its time;
    // "&_cv=" and the value on the first request of a numbering run.
    static QString textToSend(const QString& record, bool last, bool batchScreenOpen,
                              const std::optional<QString>& firstRequestCv);
};
