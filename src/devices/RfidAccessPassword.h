#pragma once

#include <QString>
#include <QtGlobal>

#include <optional>

// The access password that tag-memory reads and writes send to the readers. It belongs to the
// installation, so it lives in config.plist under "rfid_access_password" as eight hexadecimal digits.
namespace RfidAccessPassword {

// The configured password; the seed (0) when the setting is missing or malformed.
quint32 value();
// The password an entry spells, or nothing when it is not eight hexadecimal digits.
std::optional<quint32> parse(const QString& text);

} // namespace RfidAccessPassword
