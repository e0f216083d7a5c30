/*
 * Picks a converter by code page number; when Qt has no such converter, decoding falls back to
 * UTF-8 while encoding gives nothing.
 */
#include "core/Tools.h"

#include <QStringDecoder>
#include <QStringEncoder>

QByteArray Tools::getCpType(int cp) {
    switch (cp) {
    case 932:
        return QByteArrayLiteral("windows-31j");
    case 936:
        return QByteArrayLiteral("GB18030");
    case 950:
        return QByteArrayLiteral("Big5");
    default:
        return QByteArrayLiteral("UTF-8");
    }
}

QString Tools::decodeText(const QByteArray& bytes, int cp) {
    QStringDecoder decoder(getCpType(cp).constData());
    if (!decoder.isValid())
        return QString::fromUtf8(bytes);
    return decoder.decode(bytes);
}

std::optional<QByteArray> Tools::encodeText(const QString& text, int cp) {
    // Stateless treats the text as complete, so half a surrogate pair at its end counts as an
    // error instead of being kept for a next call.
    QStringEncoder encoder(getCpType(cp).constData(), QStringConverter::Flag::Stateless);
    if (!encoder.isValid())
        return std::nullopt;
    QByteArray bytes = encoder.encode(text);
    if (encoder.hasError())
        return std::nullopt;
    return bytes;
}
