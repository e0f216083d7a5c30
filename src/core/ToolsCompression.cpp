#include "core/Tools.h"

#include <QCryptographicHash>

#include <zlib.h>

namespace {

// zlib or gzip header, detected by inflate itself.
constexpr int automaticHeader = 15 + 32;
constexpr int gzipHeader = 15 + 16;
constexpr int defaultMemoryLevel = 8;

Bytef* bytesOf(const QByteArray& data) {
    return reinterpret_cast<Bytef*>(const_cast<char*>(data.constData()));
}

} // namespace

std::optional<QByteArray> Tools::uncompressZippedData(const QByteArray& data) {
    if (data.isEmpty())
        return data;
    const qsizetype step = data.size() / 2;
    QByteArray out(data.size() + step, Qt::Uninitialized);
    z_stream stream{};
    stream.next_in = bytesOf(data);
    stream.avail_in = static_cast<uInt>(data.size());
    if (inflateInit2(&stream, automaticHeader) != Z_OK)
        return std::nullopt;
    int status = Z_OK;
    while (status == Z_OK) {
        if (static_cast<qsizetype>(stream.total_out) >= out.size()) {
            if (step == 0)
                break;
            out.resize(out.size() + step);
        }
        stream.next_out = reinterpret_cast<Bytef*>(out.data()) + stream.total_out;
        stream.avail_out = static_cast<uInt>(out.size() - static_cast<qsizetype>(stream.total_out));
        status = inflate(&stream, Z_SYNC_FLUSH);
    }
    const qsizetype produced = static_cast<qsizetype>(stream.total_out);
    if (inflateEnd(&stream) != Z_OK || status != Z_STREAM_END)
        return std::nullopt;
    out.resize(produced);
    return out;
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
