/*
 * Stores a downloaded H.264 picture as a BMP or JPEG file in Documents/Download.
 * fileDeDode264fileName() settles the path, decodes with a local DeCode264 that reports back
 * through h264DeCodeError(), builds the whole file in memory and then writes it. For BMP,
 * bitmapFileHeaderData() and bitmapData() must agree on row order and pixel size. The object also
 * owns the script mirror in jsFile, which setJsFile() replaces and the destructor deletes.
 */
#include "pagelink/File.h"

#include "core/DataRoot.h"
#include "core/FileWriter.h"
#include "core/Logging.h"
#include "core/SafePath.h"
#include "core/Tools.h"
#include "pagelink/FileEntity.h"

#include <QBuffer>
#include <QDir>
#include <QtEndian>

namespace {

constexpr int kBmpType = 2;
// The 14 bytes of the BMP file header plus the 40 of the info header.
constexpr int kHeaderSize = 54;
constexpr int kInfoHeaderSize = 40;
constexpr int kPixelsPerMetre = 2835;
constexpr int kJpegQuality = 100;

// T sets how many bytes are written, so callers name it. The array must already reach past at plus
// that size, as nothing grows here.
template <typename T> void put(QByteArray& bytes, int at, T value) {
    qToLittleEndian(value, bytes.data() + at);
}

} // namespace

// The entity must not be null. The body uses the member because the parameter has been moved from.
File::File(std::shared_ptr<FileEntity> entity) : fileEntity(std::move(entity)) {
    fileEntity->fileComponent = fileEntity->fileName;
}

File::~File() {
    delete jsFile.data();
}

// A mirror's own listener may have looked the file up again, so the one before goes only after it.
void File::setJsFile(FileMirror* mirror) {
    if (jsFile && jsFile != mirror)
        jsFile->deleteLater();
    jsFile = mirror;
}

bool File::isFileNeedToDownload(const FileEntity& entity) {
    return Tools::isFileNeedToDownload(entity);
}

bool File::fileDeDode264fileName(const QString& fileName, const QByteArray& h264Data, int type) {
    const QString folder = DataRoot::documentsFolder(QStringLiteral("Download"));
    // A name that yields no path is refused before any decoding.
    const auto path = SafePath::fileIn(folder, fileName);
    if (!path)
        return false;
    DeCode264 decoder;
    decoder.setDelegate(this);
    decoder.decodeH264VideoData(h264Data);
    // The image holds its own pixels, so it outlives the decoder's release below.
    const QImage picture = decoder.snapshot();
    decoder.releaseH264HwDecoder();
    if (picture.isNull()) {
        qCWarning(lcPageLink) << "the downloaded picture" << fileName << "does not decode; nothing stored";
        return false;
    }
    QByteArray bytes;
    if (type == kBmpType) {
        bytes = bitmapDataWithFileHeader(picture);
    } else {
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::WriteOnly);
        picture.save(&buffer, "JPG", kJpegQuality);
    }
    QDir().mkpath(folder);
    // Empty bytes mean that building the picture failed, and no file is written then.
    const bool written = !bytes.isEmpty() && FileWriter::writePrivately(*path, bytes);
    if (written)
        qCInfo(lcPageLink) << "stored the downloaded picture" << fileName << picture.size();
    else
        qCWarning(lcPageLink) << "cannot store the downloaded picture" << fileName;
    return written;
}

QByteArray File::bitmapDataWithFileHeader(const QImage& picture) {
    const QByteArray pixels = bitmapData(picture);
    return pixels.isNull() ? QByteArray() : bitmapFileHeaderData(picture) + pixels;
}

QByteArray File::bitmapFileHeaderData(const QImage& picture) {
    // Rows of four-byte pixels need no padding: 100 by 50 gives 20000 bytes and a file size of
    // 20054. Fields not set below stay 0, which for compression means none.
    const quint32 pixelBytes = quint32(picture.width()) * quint32(picture.height()) * 4;
    QByteArray header(kHeaderSize, '\0');
    header[0] = 'B';
    header[1] = 'M';
    put<quint32>(header, 2, kHeaderSize + pixelBytes);
    put<quint32>(header, 10, kHeaderSize);
    put<quint32>(header, 14, kInfoHeaderSize);
    put<qint32>(header, 18, picture.width());
    // A positive height declares the rows bottom-up, the order bitmapData() writes.
    put<qint32>(header, 22, picture.height());
    put<quint16>(header, 26, 1);
    put<quint16>(header, 28, 32);
    put<quint32>(header, 34, pixelBytes);
    put<qint32>(header, 38, kPixelsPerMetre);
    put<qint32>(header, 42, kPixelsPerMetre);
    return header;
}

QByteArray File::bitmapData(const QImage& picture) {
    if (picture.isNull())
        return {};
    const QImage pixels = picture.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    const qsizetype row = qsizetype(pixels.width()) * 4;
    QByteArray bytes;
    bytes.reserve(row * pixels.height());
    // The bottom row goes first, to match the header. On a little-endian machine the pixels
    // already lie as blue, green, red, alpha, as BMP expects.
    for (int y = pixels.height() - 1; y >= 0; --y)
        bytes.append(reinterpret_cast<const char*>(pixels.constScanLine(y)), row);
    return bytes;
}

void File::h264DeCodeError(const QString& error) {
    qCWarning(lcPageLink) << "H.264 picture:" << error;
}
