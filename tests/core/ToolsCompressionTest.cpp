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
    uLongf size = compressBound(static_cast<uLong>(data.size()));
    QByteArray out(static_cast<qsizetype>(size), Qt::Uninitialized);
    compress(reinterpret_cast<Bytef*>(out.data()), &size, reinterpret_cast<const Bytef*>(data.constData()),
             static_cast<uLong>(data.size()));
    out.resize(static_cast<qsizetype>(size));
    return out;
}

TEST(ToolsCompression, ZlibAndGzipStreamsInflateToTheirContent) {
    EXPECT_EQ(Tools::uncompressZippedData(zlibStream), content);
    EXPECT_EQ(Tools::uncompressZippedData(gzipStream), content);
}

TEST(ToolsCompression, LargeExpansionGrowsTheBufferUntilItFits) {
    const QByteArray zeros(1 << 20, '\0');
    const QByteArray stream = zlibCompressed(zeros);
    ASSERT_LT(stream.size(), 2000);
    EXPECT_EQ(Tools::uncompressZippedData(stream), zeros);
}

TEST(ToolsCompression, EmptyDataComesBackAndBrokenStreamsGiveNothing) {
    EXPECT_EQ(Tools::uncompressZippedData(QByteArray()), QByteArray());
    const QByteArray broken[] = {
        zlibStream.left(zlibStream.size() - 4), // checksum missing
        gzipStream.left(gzipStream.size() - 1),
        zlibStream.left(10),
        QByteArray("not compressed at all"),
        QByteArray(1, 'x'),
        QByteArray::fromHex("789c") + QByteArray(40, '\xff'),
    };
    for (const QByteArray& data : broken)
        EXPECT_FALSE(Tools::uncompressZippedData(data)) << data.toHex().constData();
}

TEST(ToolsCompression, GzipDataInflatesBack) {
    for (const QByteArray& data : {content, QByteArray("x"), QByteArray::fromHex("00ff7f80")}) {
        const std::optional<QByteArray> gzipped = Tools::gzipData(data);
        ASSERT_TRUE(gzipped);
        EXPECT_TRUE(gzipped->startsWith("\x1f\x8b"));
        EXPECT_EQ(Tools::uncompressZippedData(*gzipped), data);
    }
    EXPECT_FALSE(Tools::gzipData(QByteArray()));
}

TEST(ToolsCompression, Md5GivesTheMiddleEightBytes) {
    const std::pair<QString, const char*> cases[] = {
        {QString(), "8F00B204E9800998"},                  // d41d8cd98f00b204e9800998ecf8427e
        {u"abc"_qs, "3CD24FB0D6963F7D"},                  // 900150983cd24fb0d6963f7d28e17f72
        {QStringLiteral("abc\0def"), "3CD24FB0D6963F7D"}, // up to the first zero byte
    };
    for (const auto& [text, digest] : cases)
        EXPECT_EQ(Tools::md5(text), QLatin1String(digest)) << text.toStdString();
}

} // namespace
