#include "pagelink/PageTextCodec.h"

#include "core/Tools.h"

#include <algorithm>

namespace {
// Printable ASCII reads the same in every supported code page; control bytes do not (the Japanese
// code page swaps some), so they take the converter.
bool isPrintableAscii(QByteArrayView bytes) {
    return std::all_of(bytes.begin(), bytes.end(), [](char c) { return c >= 0x20 && c < 0x7F; });
}
} // namespace

PageTextCodec::PageTextCodec(int cp)
    : cp_(cp), decoder_(Tools::getCpType(cp).constData(), QStringConverter::Flag::Stateless) {}

QString PageTextCodec::decode(QByteArrayView bytes) {
    if (isPrintableAscii(bytes))
        return bytes.isEmpty() ? QStringLiteral("") : QString::fromLatin1(bytes);
    if (!decoder_.isValid())
        return {};
    decoder_.resetState();
    QString text = decoder_.decode(bytes);
    if (decoder_.hasError())
        return {};
    return text;
}
