#pragma once

#include <QByteArray>
#include <QList>
#include <optional>

// A file upload request as the terminal writes it: a 4-byte big-endian length, the request text,
// then one record per file: component text, file name and data, each after its 4-byte length, and
// with protocol version 17 a 4-byte picture kind.
struct UploadRequest {
    struct Record {
        QByteArray component;
        QByteArray name;
        QByteArray data;
        std::optional<quint32> kind;
    };
    QByteArray text;
    QList<Record> records;
    // The records end early: a length runs past the data.
    bool truncated = false;

    // Zero bytes after the last record are the encryption's padding.
    static std::optional<UploadRequest> parse(const QByteArray& bytes, bool withKind);
};
