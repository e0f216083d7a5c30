#include "core/Tools.h"

#include <QCryptographicHash>

#include <zlib.h>

namespace {

// zlib or gzip header, detected by inflate itself.
constexpr int automaticHeader = 15 + 32;
constexpr int gzipHeader = 15 + 16;
constexpr int defaultMemoryLevel = 8;
// Room for a small page before the first doubling.
constexpr qsizetype kFirstRoom = 4096;

Bytef* bytesOf(const QByteArray& data) {
    return reinterpret_cast<Bytef*>(const_cast<char*>(data.constData()));
}

} // namespace

// The room doubles, so a stream that inflates a thousandfold costs a few steps, not thousands.
Tools::Inflation Tools::uncompressZippedData(const QByteArray& data, qsizetype limit) {
    if (data.isEmpty())
        return {Inflation::Status::Inflated, data};
    // One byte past the limit tells a stream that ends at the limit from one that goes on.
    const qsizetype ceiling = limit + 1;
    QByteArray out(qMin(ceiling, qMax<qsizetype>(data.size() * 2, kFirstRoom)), Qt::Uninitialized);
    z_stream stream{};
    stream.next_in = bytesOf(data);
    stream.avail_in = static_cast<uInt>(data.size());
    if (inflateInit2(&stream, automaticHeader) != Z_OK)
        return {};
    int status = Z_OK;
    while (status == Z_OK) {
        const qsizetype produced = static_cast<qsizetype>(stream.total_out);
        if (produced >= ceiling)
            break;
        if (produced == out.size())
            out.resize(qMin(ceiling, out.size() * 2));
        stream.next_out = reinterpret_cast<Bytef*>(out.data()) + produced;
        stream.avail_out = static_cast<uInt>(qMin<qsizetype>(out.size() - produced, UINT_MAX));
        status = inflate(&stream, Z_SYNC_FLUSH);
    }
    const qsizetype produced = static_cast<qsizetype>(stream.total_out);
    inflateEnd(&stream);
    if (produced > limit)
        return {Inflation::Status::TooLarge, {}};
    if (status != Z_STREAM_END)
        return {};
    out.resize(produced);
    return {Inflation::Status::Inflated, out};
}

// The output room is zlib's bound for the input, so short and incompressible data fit too.
std::optional<QByteArray> Tools::gzipData(const QByteArray& data) {
    if (data.isEmpty())
        return std::nullopt;
    z_stream stream{};
    if (deflateInit2(&stream, Z_DEFAULT_COMPRESSION, Z_DEFLATED, gzipHeader, defaultMemoryLevel,
                     Z_DEFAULT_STRATEGY) != Z_OK)
        return std::nullopt;
    QByteArray out(static_cast<qsizetype>(deflateBound(&stream, static_cast<uLong>(data.size()))),
                   Qt::Uninitialized);
    stream.next_in = bytesOf(data);
    stream.avail_in = static_cast<uInt>(data.size());
    stream.next_out = reinterpret_cast<Bytef*>(out.data());
    stream.avail_out = static_cast<uInt>(out.size());
    int status = Z_OK;
    while (status == Z_OK)
        status = deflate(&stream, Z_FINISH);
    const qsizetype produced = static_cast<qsizetype>(stream.total_out);
    deflateEnd(&stream);
    if (status != Z_STREAM_END)
        return std::nullopt;
    out.resize(produced);
    return out;
}

QString Tools::md5(const QString& text) {
    QByteArray bytes = text.toUtf8();
    const qsizetype zero = bytes.indexOf('\0');
    if (zero >= 0)
        bytes.truncate(zero);
    const QByteArray digest = QCryptographicHash::hash(bytes, QCryptographicHash::Md5);
    return QString::fromLatin1(digest.mid(4, 8).toHex().toUpper());
}
