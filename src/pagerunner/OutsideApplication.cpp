/*
 * Turns a page button's URL into one that opens another application. targetOf() matches the
 * keyword, and urlFor() takes the argument, escapes it as the scheme needs and lets strict()
 * reject whatever does not parse. Both give nothing on failure, so a caller must test each result.
 */
#include "pagerunner/OutsideApplication.h"

#include <QStringList>

namespace OutsideApplication {

namespace {

QString escaped(const QString& text, const QByteArray& kept = {}) {
    return QString::fromLatin1(QUrl::toPercentEncoding(text, kept));
}

// "k=v" items separated by ",", each escaped on both sides of its "=", joined by "&".
QString queryItems(const QString& argument) {
    QStringList items;
    for (const QString& item : argument.split(QLatin1Char(','))) {
        // Only the first "=" separates key from value; later ones are escaped. "a=1=2,b" becomes
        // "a=1%3D2&b".
        const qsizetype equals = item.indexOf(QLatin1Char('='));
        items << (equals < 0 ? escaped(item)
                             : escaped(item.left(equals)) + QLatin1Char('=') + escaped(item.mid(equals + 1)));
    }
    return items.join(QLatin1Char('&'));
}

std::optional<QUrl> strict(const QString& text) {
    // Strict mode refuses malformed text where the tolerant mode would repair it.
    const QUrl url = QUrl::fromEncoded(text.toLatin1(), QUrl::StrictMode);
    if (!url.isValid())
        return std::nullopt;
    return url;
}

} // namespace

const QList<Target>& targets() {
    static const QList<Target> all = {
        {QStringLiteral("GEO:"), QStringLiteral("geo")},
        {QStringLiteral("MAPS:"), QStringLiteral("maps")},
        {QStringLiteral("MAILTO:"), QStringLiteral("mailto")},
        {QStringLiteral("MAPFANPLUS:"), QStringLiteral("mapfanplus")},
        {QStringLiteral("BAIDUMAP:"), QStringLiteral("baidumap")},
        {QStringLiteral("HTTPS:"), QStringLiteral("https")},
    };
    return all;
}

std::optional<Target> targetOf(const QString& buttonUrl) {
    const QString upper = buttonUrl.toUpper();
    // The keywords include their colon, so "geo" alone or a longer word such as "geox:" matches
    // none.
    for (const Target& target : targets())
        if (upper.startsWith(target.keyword))
            return target;
    return std::nullopt;
}

std::optional<QUrl> urlFor(const Target& target, const QString& buttonUrl) {
    // Whatever follows a second colon is dropped: "GEO:a b:c" has the argument "a b" and gives
    // "geo:0,0?q=a%20b".
    const QStringList parts = buttonUrl.split(QLatin1Char(':'));
    if (parts.size() < 2 || parts.at(1).isEmpty())
        return std::nullopt;
    const QString& a = parts.at(1);
    if (target.scheme == QLatin1String("geo"))
        return strict(QStringLiteral("geo:0,0?q=") + escaped(a));
    if (target.scheme == QLatin1String("maps"))
        return strict(QStringLiteral("maps://?q=") + escaped(a));
    if (target.scheme == QLatin1String("mailto")) {
        // The address only: no header fields ride along.
        const QString address = a.section(QLatin1Char('?'), 0, 0);
        // An argument that starts with "?" leaves no address once the header fields are cut off.
        if (address.isEmpty())
            return std::nullopt;
        // The "@" is kept as it is, since escaping would turn it into "%40".
        return strict(QStringLiteral("mailto:") + escaped(address, "@"));
    }
    if (target.scheme == QLatin1String("mapfanplus"))
        return strict(QStringLiteral("mapfanplus:/?") + queryItems(a));
    if (target.scheme == QLatin1String("baidumap"))
        return strict(QStringLiteral("baidumap://map/direction?destination=") + escaped(a));
    if (target.scheme == QLatin1String("https")) {
        // This argument is not escaped, as it is already the rest of a URL. It must bring its own
        // "//": without it the text parses as a path, the host stays empty and the URL is refused.
        const std::optional<QUrl> url = strict(QStringLiteral("https:") + a);
        if (!url || url->host().isEmpty())
            return std::nullopt;
        return url;
    }
    // Reached only by a Target whose scheme is not in targets().
    return std::nullopt;
}

} // namespace OutsideApplication
