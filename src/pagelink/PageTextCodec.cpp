#include "pagelink/PageTextCodec.h"

#include "core/Tools.h"

PageTextCodec::PageTextCodec(int cp)
    : cp_(cp), decoder_(Tools::getCpType(cp).constData(), QStringConverter::Flag::Stateless) {}

// Control bytes do not read the same everywhere (the Japanese code page swaps some): they take the
// converter.
QString PageTextCodec::decode(QByteArrayView bytes) {
    if (readsAsAscii(bytes))
        return bytes.isEmpty() ? QStringLiteral("") : QString::fromLatin1(bytes);
    if (!decoder_.isValid())
        return {};
    decoder_.resetState();
    QString text = decoder_.decode(bytes);
    if (decoder_.hasError())
        return {};
    return text;
}
