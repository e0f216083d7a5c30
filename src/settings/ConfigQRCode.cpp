/*
 * Splits the text at commas and tests the first four fields; one failed test refuses the whole
 * code, so no partial configuration comes out.
 */
#include "settings/ConfigQRCode.h"

#include "core/Tools.h"

#include <QRegularExpression>

namespace {

bool isHostName(const QString& field) {
    // \z refuses a trailing line break, which a closing $ would let through.
    static const QRegularExpression host(QStringLiteral(
        R"(\A(?=^.{3,255}$)[a-zA-Z0-9][-a-zA-Z0-9]{0,62}(\.[a-zA-Z0-9][-a-zA-Z0-9]{0,62})+\z)"));
    // A field longer than any host name needs no matching.
    return field.size() <= 255 && host.match(field).hasMatch();
}

bool isGroup(const QString& field) {
    // all_of is true for an empty field, which parse then turns into "0".
    return std::all_of(field.begin(), field.end(), [](QChar c) { return c >= u'0' && c <= u'9'; });
}

} // namespace

std::optional<ConfigQRCode> ConfigQRCode::parse(const QString& text, const QStringList& codePages) {
    const QStringList fields = text.split(QLatin1Char(','));
    if (fields.size() < 4)
        return std::nullopt;
    const int port = Tools::integerValue(fields[1]);
    // Upper-cased before the lookup, so "utf-8" matches an accepted "UTF-8".
    const QString code = fields[3].toUpper();
    if (!isHostName(fields[0]) || port < 1 || port > 65535 || !isGroup(fields[2]) ||
        !codePages.contains(code))
        return std::nullopt;
    return ConfigQRCode{fields[0], fields[1], fields[2].isEmpty() ? QStringLiteral("0") : fields[2], code};
}
