/*
 * Turns the configured text into a 32-bit password, asked for again on each call, with 0 as the
 * fallback.
 */
#include "devices/RfidAccessPassword.h"

#include "core/Logging.h"
#include "core/RWFile.h"

namespace {

constexpr quint32 seedPassword = 0;
constexpr qsizetype passwordDigits = 8;

} // namespace

std::optional<quint32> RfidAccessPassword::parse(const QString& text) {
    if (text.size() != passwordDigits)
        return std::nullopt;
    // toUInt in base 16 would also take a 0x prefix, so 0x123456, eight characters long, has to be
    // turned down here.
    for (const QChar c : text) {
        if (!QStringLiteral("0123456789abcdefABCDEF").contains(c))
            return std::nullopt;
    }
    return text.toUInt(nullptr, 16);
}

quint32 RfidAccessPassword::value() {
    const QVariant setting =
        RWFile::getInstance()->readSiglePropertiesFromFile(QStringLiteral("rfid_access_password"));
    // A missing setting falls back silently, while a malformed one is logged below.
    if (!setting.isValid())
        return seedPassword;
    if (const auto password = parse(setting.toString()))
        return *password;
    qCWarning(lcDevices) << "rfid_access_password is not eight hexadecimal digits; the seed is used";
    return seedPassword;
}
