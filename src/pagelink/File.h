#pragma once

#include "pagelink/DeCode264.h"
#include "pagelink/FileMirror.h"

#include <QByteArray>
#include <QImage>
#include <QPointer>
#include <QString>

#include <memory>

struct FileEntity;

// The file element of one FILE entity of a page: what the page's download, upload and script
// file objects hold on to, and the storing of a downloaded coded picture.
class File : public DeCode264Delegate {
public:
    explicit File(std::shared_ptr<FileEntity> entity);
    ~File() override;
    File(const File&) = delete;
    File& operator=(const File&) = delete;

    static bool isFileNeedToDownload(const FileEntity& entity);
    // Decodes the picture and writes it into Documents/Download under the name: a BMP file for
    // type 2, a JPEG file otherwise. A picture that does not decode writes nothing.
    bool fileDeDode264fileName(const QString& fileName, const QByteArray& h264Data, int type);
    static QByteArray bitmapDataWithFileHeader(const QImage& picture);
    static QByteArray bitmapFileHeaderData(const QImage& picture);
    // Rows bottom first, 4 bytes a pixel (blue, green, red, alpha premultiplied).
    static QByteArray bitmapData(const QImage& picture);
    void h264DeCodeError(const QString& error) override;

    // Takes the newest script mirror over; the one before goes.
    void setJsFile(FileMirror* mirror);

    std::shared_ptr<FileEntity> fileEntity;
    QPointer<FileMirror> jsFile;
};
