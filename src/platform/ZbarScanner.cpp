/*
 * Turns a camera frame into a list of decoded symbols: the frame becomes 8-bit grey, its rows are
 * packed without gaps, and what zbar finds is copied into Qt strings.
 */
#include "platform/ZbarScanner.h"

#include <zbar.h>

#include <cstring>
#include <vector>

ZbarScanner::ZbarScanner() : scanner_(std::make_unique<zbar::ImageScanner>()) {}

ZbarScanner::~ZbarScanner() = default;

QList<ZbarSymbol> ZbarScanner::scan(const QImage& frame) {
    if (frame.isNull())
        return {};
    const QImage grey = frame.convertToFormat(QImage::Format_Grayscale8);
    const int width = grey.width();
    const int height = grey.height();
    // zbar wants the rows without the padding QImage may keep at their ends.
    std::vector<unsigned char> pixels(size_t(width) * size_t(height));
    for (int y = 0; y < height; ++y)
        std::memcpy(pixels.data() + size_t(y) * size_t(width), grey.constScanLine(y), size_t(width));
    // The image refers to the pixels vector without owning it, so the vector has to outlive both
    // the scan and the loop over the symbols.
    zbar::Image image(unsigned(width), unsigned(height), "Y800", pixels.data(), pixels.size());
    QList<ZbarSymbol> symbols;
    // zbar answers zero when it finds nothing and a negative number when it fails; both give the
    // empty list.
    if (scanner_->scan(image) <= 0)
        return symbols;
    for (zbar::Image::SymbolIterator symbol = image.symbol_begin(); symbol != image.symbol_end(); ++symbol) {
        const std::string data = symbol->get_data();
        symbols.append({QString::fromUtf8(data.data(), qsizetype(data.size())),
                        QString::fromLatin1(zbar_get_symbol_name(symbol->get_type()))});
    }
    return symbols;
}
