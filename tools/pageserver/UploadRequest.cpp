/*
 * Splits an upload request into its text and file records by walking one offset through the bytes.
 * Each successful field read moves the offset on, so reads must follow the wire order. A missing
 * text yields no request, while a cut record keeps the ones before it and sets truncated.
 */
#include "UploadRequest.h"

namespace {

quint32 word(const QByteArray& bytes, qsizetype at) {
    const auto* b = reinterpret_cast<const unsigned char*>(bytes.constData() + at);
    return quint32(b[0]) << 24 | quint32(b[1]) << 16 | quint32(b[2]) << 8 | quint32(b[3]);
}

// Reads one length-prefixed field at `at`; nothing when it runs past the bytes.
std::optional<QByteArray> field(const QByteArray& bytes, qsizetype& at) {
    if (bytes.size() - at < 4)
        return std::nullopt;
    const quint32 length = word(bytes, at);
    // The check above keeps this subtraction from going negative. With 10 bytes left, a length of
    // 6 fits and 7 does not.
    if (length > quint32(bytes.size() - at - 4))
        return std::nullopt;
    const QByteArray value = bytes.mid(at + 4, qsizetype(length));
    at += 4 + qsizetype(length);
    return value;
}

bool onlyPadding(const QByteArray& bytes, qsizetype from) {
    for (qsizetype i = from; i < bytes.size(); ++i)
        if (bytes[i] != '\0')
            return false;
    return true;
}

} // namespace

std::optional<UploadRequest> UploadRequest::parse(const QByteArray& bytes, bool withKind) {
    qsizetype at = 0;
    const std::optional<QByteArray> text = field(bytes, at);
    if (!text)
        return std::nullopt;
    UploadRequest request;
    request.text = *text;
    // Tested before each record, because padding would otherwise read as zero-length fields.
    while (!onlyPadding(bytes, at)) {
        Record record;
        const auto component = field(bytes, at);
        // A failed field skips the later ones, so testing data covers all three.
        const auto name = component ? field(bytes, at) : std::nullopt;
        const auto data = name ? field(bytes, at) : std::nullopt;
        if (!data) {
            request.truncated = true;
            break;
        }
        record.component = *component;
        record.name = *name;
        record.data = *data;
        if (withKind) {
            if (bytes.size() - at < 4) {
                request.truncated = true;
                break;
            }
            record.kind = word(bytes, at);
            at += 4;
        }
        request.records.append(record);
    }
    return request;
}
