/*
 * Holds the text helpers: localized strings, colours, pattern and number checks, dates and lenient
 * integer parsing. Localized strings come from a JSON resource that is chosen by system language
 * and loaded on the first request, then shared by later ones. The other helpers keep no state, and
 * unusable input gives a plain fallback such as nullopt, false or 0.
 */
#include "core/Tools.h"

#include "core/Logging.h"

#include <QDateTime>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLocale>
#include <QRegularExpression>

#include <algorithm>
#include <limits>

namespace {

constexpr int hexColorLength = 6;

QString stringsPath(const QString& language) {
    return QStringLiteral(":/strings/%1.json").arg(language);
}

// The table of the first of the user's languages that has one, else English.
QJsonObject loadStrings() {
    QString chosen = QStringLiteral("en");
    for (const QString& language : QLocale::system().uiLanguages()) {
        // Only the language part counts: "en-US" looks for "en" and "zh-Hant-TW" for "zh".
        const QString code = language.section(QLatin1Char('-'), 0, 0).toLower();
        if (QFile::exists(stringsPath(code))) {
            chosen = code;
            break;
        }
    }
    QFile file(stringsPath(chosen));
    if (!file.open(QIODevice::ReadOnly)) {
        qCWarning(lcCore) << "no strings table for" << chosen;
        return {};
    }
    // Malformed JSON gives an empty object, so getLocalizedString then answers with the keys
    // themselves.
    return QJsonDocument::fromJson(file.readAll()).object();
}

// Qt writes milliseconds as "z" where the date formats of the pages write "S".
QString toQtDateFormat(const QString& format) {
    QString converted = format;
    bool quoted = false;
    // "HH:mm:ss.SSS" becomes "HH:mm:ss.zzz", while an S inside single quotes is literal text and
    // stays. A doubled quote flips the flag twice and so changes nothing.
    for (QChar& c : converted) {
        if (c == QLatin1Char('\''))
            quoted = !quoted;
        else if (!quoted && c == QLatin1Char('S'))
            c = QLatin1Char('z');
    }
    return converted;
}

} // namespace

QString Tools::getLocalizedString(const QString& key) {
    // Loaded once, so a change of system language shows only after a restart.
    static const QJsonObject strings = loadStrings();
    const QJsonValue text = strings.value(key);
    return text.isString() ? text.toString() : key;
}

std::optional<QColor> Tools::colorWithHexString(const QString& text) {
    // Upper case first, so that the prefix and digit checks below need only one form: "0xff8000"
    // and "#FF8000" both end up as "FF8000".
    QString digits = text.trimmed().toUpper();
    if (digits.size() < hexColorLength)
        return std::nullopt;
    if (digits.startsWith(QLatin1String("0X")))
        digits.remove(0, 2);
    if (digits.startsWith(QLatin1Char('#')))
        digits.remove(0, 1);
    if (digits.size() != hexColorLength)
        return std::nullopt;
    const bool allHex = std::all_of(digits.begin(), digits.end(), [](QChar c) {
        // isDigit() also accepts digits of other scripts; the bound at '9' leaves only the ASCII
        // ones, which toUInt() can read.
        return c.isDigit() ? c.unicode() <= '9' : (c >= QLatin1Char('A') && c <= QLatin1Char('F'));
    });
    if (!allHex)
        return std::nullopt;
    return QColor::fromRgb(QRgb(digits.toUInt(nullptr, 16) | 0xFF000000u));
}

bool Tools::matchRex(const QString& pattern, const QString& text) {
    // The whole text must match, not just a part of it: pattern "[0-9]" accepts "5" but not "55".
    const QRegularExpression expression(QRegularExpression::anchoredPattern(pattern));
    if (!expression.isValid()) {
        qCWarning(lcCore) << "bad pattern" << pattern << expression.errorString();
        return false;
    }
    return expression.match(text).hasMatch();
}

// Checks characters, not form: "1.2.3" passes, while a sign or a space fails.
bool Tools::isNumber(const QString& text) {
    if (text.isEmpty())
        return false;
    return std::all_of(text.begin(), text.end(), [](QChar c) {
        return (c >= QLatin1Char('0') && c <= QLatin1Char('9')) || c == QLatin1Char('.');
    });
}

bool Tools::isBlankString(const QString& text) {
    return text.trimmed().isEmpty();
}

QString Tools::getFormatDateStr(const QString& format) {
    return QLocale::system().toString(QDateTime::currentDateTime(), toQtDateFormat(format));
}

// Reads optional white space, one sign and then digits up to the first other character: " -42abc"
// gives -42, and "abc" gives 0.
int Tools::integerValue(const QString& text) {
    qsizetype at = 0;
    while (at < text.size() && text[at].isSpace())
        ++at;
    bool negative = false;
    if (at < text.size() && (text[at] == QLatin1Char('+') || text[at] == QLatin1Char('-')))
        negative = text[at++] == QLatin1Char('-');
    qint64 value = 0;
    // 2147483648, the magnitude of the lowest int. Capping at each step keeps the product far from
    // overflowing 64 bits however many digits follow, and the final clamp turns "99999999999" into
    // 2147483647.
    constexpr qint64 limit = qint64(std::numeric_limits<int>::max()) + 1;
    for (; at < text.size() && text[at] >= QLatin1Char('0') && text[at] <= QLatin1Char('9'); ++at)
        value = std::min(value * 10 + (text[at].unicode() - '0'), limit);
    if (negative)
        return int(std::max(-value, qint64(std::numeric_limits<int>::min())));
    return int(std::min(value, qint64(std::numeric_limits<int>::max())));
}
