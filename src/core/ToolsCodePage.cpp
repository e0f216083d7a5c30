/*
 * Maps code page numbers to encoding names and converts text to and from bytes through them. Each
 * conversion first asks getCpType for the name, so a new code page needs its case there. Decoding
 * comes in a lenient form, which returns text whatever the bytes hold, and an exact form, which
 * returns nothing on the first sign of damage; encoding is exact. URL escaping takes its code page
 * from the shared Globe settings at the time of the call.
 */
#include "core/Globe.h"
#include "core/Tools.h"

#include <QStringDecoder>
#include <QStringEncoder>

#include <array>
#include <utility>

namespace {

std::optional<QByteArray> encodeIn(const QString& text, const QByteArray& encoding) {
    QStringEncoder encoder(encoding.constData(), QStringConverter::Flag::Stateless);
    if (!encoder.isValid())
        return std::nullopt;
    // The conversion runs on assignment to QByteArray, so hasError() below sees its outcome;
    // holding the result with auto would delay it.
    QByteArray bytes = encoder.encode(text);
    if (encoder.hasError())
        return std::nullopt;
    return bytes;
}

} // namespace

// Names match in any case, so "gbk" gives "936"; a name not in the table gives nullopt.
std::optional<QString> Tools::getCommication_languageCP(const QString& name) {
    static const std::array<std::pair<QLatin1StringView, QLatin1StringView>, 5> numbers{{
        {QLatin1StringView("UTF-8"), QLatin1StringView("65001")},
        {QLatin1StringView("ISO-8859-1"), QLatin1StringView("28591")},
        {QLatin1StringView("GBK"), QLatin1StringView("936")},
        {QLatin1StringView("BIG5"), QLatin1StringView("950")},
        {QLatin1StringView("MS932"), QLatin1StringView("932")},
    }};
    for (const auto& [codePage, number] : numbers) {
        if (name.compare(codePage, Qt::CaseInsensitive) == 0)
            return QString(number);
    }
    return std::nullopt;
}

// 932 is the Windows form of Shift_JIS: 0x5C and 0x7E stay backslash and tilde, and the
// vendor rows (circled digits, Roman numerals) are held.
QByteArray Tools::getCpType(int cp) {
    switch (cp) {
    case 932:
        return QByteArrayLiteral("windows-31j");
    // GB18030 extends GBK, so code page 936 text decodes with it too.
    case 936:
        return QByteArrayLiteral("GB18030");
    case 950:
        return QByteArrayLiteral("Big5");
    // This also catches 0, which toInt() yields for a setting that isn't a number.
    default:
        return QByteArrayLiteral("UTF-8");
    }
}

QByteArray Tools::getCpForUrlEncoding(int cp) {
    return getCpType(cp);
}

QString Tools::decodeText(const QByteArray& bytes, int cp) {
    QStringDecoder decoder(getCpType(cp).constData());
    // Encodings beyond Qt's built-in ones depend on how Qt was built, so an unknown one falls back
    // to UTF-8.
    if (!decoder.isValid())
        return QString::fromUtf8(bytes);
    return decoder.decode(bytes);
}

std::optional<QString> Tools::decodeTextExactly(const QByteArray& bytes, int cp) {
    // Stateless, so that a lead byte left at the end is an error rather than held back.
    QStringDecoder decoder(getCpType(cp).constData(), QStringConverter::Flag::Stateless);
    const QString text = decoder.decode(bytes);
    if (!decoder.isValid() || decoder.hasError())
        return std::nullopt;
    return text;
}

std::optional<QByteArray> Tools::encodeText(const QString& text, int cp) {
    return encodeIn(text, getCpType(cp));
}

std::optional<QString> Tools::encodeURL(const QString& text) {
    const int cp = Globe::getInstall()->cp.get().toInt();
    const std::optional<QByteArray> bytes = encodeIn(text, getCpForUrlEncoding(cp));
    if (!bytes)
        return std::nullopt;
    // Unreserved characters but the point are escaped too.
    return QString::fromLatin1(bytes->toPercentEncoding({}, QByteArrayLiteral("-_~")));
}

QString Tools::getEncodingString(const QString& text, const QByteArray& encoding) {
    QStringEncoder encoder(encoding.constData(), QStringConverter::Flag::Stateless);
    QStringDecoder decoder(encoding.constData(), QStringConverter::Flag::Stateless);
    if (!encoder.isValid() || !decoder.isValid())
        return text;
    // Characters the encoding can't hold come back as its substitute, so the result shows what
    // would survive the trip.
    return decoder.decode(encoder.encode(text));
}
