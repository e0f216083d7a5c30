#pragma once

#include <QImage>
#include <QList>
#include <QString>

#include <memory>

namespace zbar {
class ImageScanner;
}

// One decoded symbol: its data as zbar gives it (UTF-8) and zbar's own type name ("QR-Code",
// "EAN-13", "CODE-128", ...).
struct ZbarSymbol {
    QString data;
    QString typeName;

    bool operator==(const ZbarSymbol&) const = default;
};

// zbar's image scanner with its default symbology set, over camera frames. Not thread-safe: one
// frame at a time.
class ZbarScanner {
public:
    ZbarScanner();
    ~ZbarScanner();
    ZbarScanner(const ZbarScanner&) = delete;
    ZbarScanner& operator=(const ZbarScanner&) = delete;

    // The symbols in the frame, of any QImage format; none for a null frame.
    QList<ZbarSymbol> scan(const QImage& frame);

private:
    std::unique_ptr<zbar::ImageScanner> scanner_;
};
