/*
 * Turns an opening URL into optional server parameters. parse() cuts out the host part, splits it
 * into items and passes each key and value to take(), which stores a value only after its check
 * succeeds. A field that stays empty therefore means that no usable value was given.
 */
#include "core/LaunchParams.h"

#include "core/Logging.h"
#include "core/Tools.h"

#include <QHostAddress>
#include <QRegularExpression>

namespace {

const QString scheme = QStringLiteral("tarvo://");

// The text between "://" and the path, query or fragment, taken as it stands (no decoding).
QString hostPart(const QString& url) {
    const QString rest = url.mid(url.indexOf(QLatin1String("://")) + 3);
    const qsizetype end = rest.indexOf(QRegularExpression(QStringLiteral("[/?#]")));
    return end < 0 ? rest : rest.left(end);
}

bool isHost(const QString& value) {
    static const QRegularExpression name(QStringLiteral(
        "^(?=.{1,253}$)[A-Za-z0-9]([A-Za-z0-9-]*[A-Za-z0-9])?(\\.[A-Za-z0-9]([A-Za-z0-9-]*[A-Za-z0-9])?)*$"));
    // A literal IPv4 or IPv6 address passes through QHostAddress; otherwise the pattern asks for
    // dot-separated labels that neither start nor end with a hyphen, at most 253 characters in
    // all.
    return !QHostAddress(value).isNull() || name.match(value).hasMatch();
}

std::optional<int> numberIn(const QString& value, int low, int high) {
    // Nine digits at most keep toInt() from overflowing, since 999999999 fits an int. Signs and
    // spaces are refused, and a port of 70000 passes here but fails the range check.
    static const QRegularExpression digits(QStringLiteral("^[0-9]{1,9}$"));
    if (!digits.match(value).hasMatch())
        return std::nullopt;
    const int number = value.toInt();
    if (number < low || number > high)
        return std::nullopt;
    return number;
}

// Printable ASCII without the separators of a request string.
bool isIdentifier(const QString& value) {
    static const QRegularExpression identifier(QStringLiteral("^[!-~]{1,64}$"));
    static const QRegularExpression separators(QStringLiteral("[&=%?#]"));
    return identifier.match(value).hasMatch() && !separators.match(value).hasMatch();
}

void refuse(const QString& key, const QString& value) {
    // Cut to 80 characters, as the value comes from outside and may be of any length.
    qCWarning(lcCore) << "launch URL value refused for" << key << ":" << value.left(80);
}

// A refused value leaves the field alone, so an earlier good value for the same key stays in
// force.
void take(LaunchParams& params, const QString& key, const QString& value) {
    if (key == QLatin1String("IP")) {
        if (isHost(value))
            params.ip = value;
        else
            refuse(key, value);
    } else if (key == QLatin1String("PORT")) {
        if (const auto port = numberIn(value, 1, 65535))
            params.port = port;
        else
            refuse(key, value);
    } else if (key == QLatin1String("GROUP")) {
        if (const auto group = numberIn(value, 0, 999999999))
            params.group = group;
        else
            refuse(key, value);
    } else if (key == QLatin1String("UI")) {
        if (isIdentifier(value))
            params.ui = value;
        else if (!value.isEmpty())
            refuse(key, value);
    } else if (key == QLatin1String("CODE")) {
        if (Tools::getCommication_languageCP(value))
            params.code = value;
        else
            refuse(key, value);
    }
}

} // namespace

LaunchParams LaunchParams::parse(const QString& url) {
    LaunchParams params;
    for (const QString& item : hostPart(url).split(QLatin1Char('&'))) {
        const qsizetype equals = item.indexOf(QLatin1Char('='));
        if (equals < 0)
            continue;
        // The key is put in upper case to match the comparisons in take(). Later "=" signs stay in
        // the value: "ui=a=b" gives "a=b", which isIdentifier() then refuses.
        take(params, item.left(equals).toUpper(), item.mid(equals + 1));
    }
    return params;
}

std::optional<QString> LaunchParams::launchUrl(const QStringList& arguments) {
    for (const QString& argument : arguments) {
        if (argument.startsWith(scheme, Qt::CaseInsensitive))
            return argument;
    }
    return std::nullopt;
}
