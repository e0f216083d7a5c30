/*
 * Checks the compression and digest helpers of Tools against fixed streams and data packed on the
 * spot. Inflation reports a status beside its data, and inflated() folds the two into an optional,
 * so that a refused stream cannot pass for an empty result. Tests that tell a broken stream from
 * one over the limit read the status themselves.
 */
#include "core/Tools.h"

#include <gtest/gtest.h>

#include <zlib.h>

namespace {

// 116 bytes, compressed to 40 (zlib) and 52 (gzip) bytes: more than 1.5 times the input size.
const QByteArray content = QByteArray("Tarvo page stream 0123456789 ").repeated(4);
const QByteArray zlibStream =
    QByteArray::fromHex("789c0b492c2acb5728484c4f55282e294a4dcc553030343236313533b7b05408a18d24004a582309");
const QByteArray gzipStream = QByteArray::fromHex("1f8b08000000000002030b492c2acb5728484c4f55282e294a4dcc5530"
                                                  "30343236313533b7b05408a18d2400b9951d8874000000");

QByteArray zlibCompressed(const QByteArray& data) {
    // compress() reads size as the room available and overwrites it with the length written, so
    // the buffer starts at the worst case and is cut down afterwards.
    uLongf size = compressBound(static_cast<uLong>(data.size()));
    QByteArray out(static_cast<qsizetype>(size), Qt::Uninitialized);
    compress(reinterpret_cast<Bytef*>(out.data()), &size, reinterpret_cast<const Bytef*>(data.constData()),
             static_cast<uLong>(data.size()));
    out.resize(static_cast<qsizetype>(size));
    return out;
}

// Inflated data, or nothing when the stream is broken or larger than the limit.
std::optional<QByteArray> inflated(const QByteArray& data, qsizetype limit = qsizetype(1) << 30) {
    Tools::Inflation result = Tools::uncompressZippedData(data, limit);
    if (result.status != Tools::Inflation::Status::Inflated)
        return std::nullopt;
    return result.data;
}

TEST(ToolsCompression, ZlibAndGzipStreamsInflateToTheirContent) {
    EXPECT_EQ(inflated(zlibStream), content);
    EXPECT_EQ(inflated(gzipStream), content);
}

TEST(ToolsCompression, LargeExpansionGrowsTheBufferUntilItFits) {
    // 1048576 zero bytes pack into less than 2000, an expansion of over 500 times, so a buffer
    // sized from the input has to grow far beyond its first size.
    const QByteArray zeros(1 << 20, '\0');
    const QByteArray stream = zlibCompressed(zeros);
    ASSERT_LT(stream.size(), 2000);
    EXPECT_EQ(inflated(stream), zeros);
}

TEST(ToolsCompression, EmptyDataComesBackAndBrokenStreamsGiveNothing) {
    // Empty input counts as inflated: any other status would give nullopt, which differs from an
    // empty array.
    EXPECT_EQ(inflated(QByteArray()), QByteArray());
    // No entry comes near the limit passed below, so the status has to be Broken and not TooLarge.
    // The last one has a valid zlib header, but its 0xff starts a deflate block of the reserved
    // type.
    const QByteArray broken[] = {
        zlibStream.left(zlibStream.size() - 4), // checksum missing
        gzipStream.left(gzipStream.size() - 1),
        zlibStream.left(10),
        QByteArray("not compressed at all"),
        QByteArray(1, 'x'),
        QByteArray::fromHex("789c") + QByteArray(40, '\xff'),
    };
    for (const QByteArray& data : broken)
        EXPECT_EQ(Tools::uncompressZippedData(data, 1 << 20).status, Tools::Inflation::Status::Broken)
            << data.toHex().constData();
}

TEST(ToolsCompression, InflationStopsAtTheLimit) {
    using Status = Tools::Inflation::Status;
    const qsizetype size = 1 << 20;
    const QByteArray stream = zlibCompressed(QByteArray(size, 'z'));
    // The limit is inclusive: 1048576 bytes pass at a limit of 1048576 and fail at 1048575. On
    // failure no partial data may come back.
    const std::pair<qsizetype, Status> cases[] = {
        {size, Status::Inflated},
        {size - 1, Status::TooLarge},
        {1, Status::TooLarge},
        {0, Status::TooLarge},
    };
    for (const auto& [limit, status] : cases) {
        const Tools::Inflation result = Tools::uncompressZippedData(stream, limit);
        EXPECT_EQ(result.status, status) << limit;
        EXPECT_EQ(result.data.size(), status == Status::Inflated ? size : 0) << limit;
    }
}

TEST(ToolsCompression, GzipDataInflatesBack) {
    for (const QByteArray& data : {content, QByteArray("x"), QByteArray::fromHex("00ff7f80")}) {
        const std::optional<QByteArray> gzipped = Tools::gzipData(data);
        ASSERT_TRUE(gzipped);
        EXPECT_TRUE(gzipped->startsWith("\x1f\x8b"));
        EXPECT_EQ(inflated(*gzipped), data);
    }
    EXPECT_FALSE(Tools::gzipData(QByteArray()));
}

TEST(ToolsCompression, Md5GivesTheMiddleEightBytes) {
    // Of the 32 hex digits those from index 8 to 23 are kept, in upper case: d41d8cd9 and ecf8427e
    // fall away from the first digest.
    const std::pair<QString, const char*> cases[] = {
        {QString(), "8F00B204E9800998"},                  // d41d8cd98f00b204e9800998ecf8427e
        {u"abc"_qs, "3CD24FB0D6963F7D"},                  // 900150983cd24fb0d6963f7d28e17f72
        {QStringLiteral("abc\0def"), "3CD24FB0D6963F7D"}, // up to the first zero byte
    };
    for (const auto& [text, digest] : cases)
        EXPECT_EQ(Tools::md5(text), QLatin1String(digest)) << text.toStdString();
}

} // namespace
