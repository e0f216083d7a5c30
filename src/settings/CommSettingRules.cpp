/*
 * Decides what the communication fields may hold and which of them are written, without touching
 * widgets or files. At the end of editing, the address and the port keep their text and may bring
 * an alert, while the other numbers are corrected silently from a table. On leaving, the fields
 * are compared with the values in use, and the differences come back as pairs of config key and
 * text.
 */
#include "settings/CommSettingRules.h"

#include "core/Tools.h"

#include <optional>

namespace {

// A host name of dot-separated labels, or a dotted name of letters and digits.
const QString hostNamePattern =
    QStringLiteral(R"(^(?=^.{3,255}$)[a-zA-Z0-9][-a-zA-Z0-9]{0,62}(\.[a-zA-Z0-9][-a-zA-Z0-9]{0,62})+$)");
// Its labels have no length limit, unlike those of hostNamePattern, but the first and last take no
// hyphen. Both patterns need at least one dot, so "localhost" passes neither.
const QString dottedPattern = QStringLiteral(R"(^[a-zA-Z0-9]+(\.[a-zA-Z0-9\-]+)*\.[a-zA-Z0-9]+$)");

constexpr int highestPort = 65535;

// A number field's corrections: the text for an empty field and for a negative reading, and the
// text for a reading at or above the limit.
struct Correction {
    int tag;
    const char* empty;
    const char* negative;
    int limit;
    const char* atLimit;
};

// A reading at the limit becomes the highest number allowed, so a group of 10000 turns into
// "9999". The upload timeout is the one row where empty and negative differ: an empty field gives
// "100", but "-5" gives "10".
constexpr Correction corrections[] = {
    {CommSettingRules::groupTag, "0", "0", 10000, "9999"},
    {CommSettingRules::timeoutTag, "18", "18", 1000, "999"},
    {CommSettingRules::uploadTimeoutTag, "100", "10", 1000, "999"},
    {CommSettingRules::intervalTag, "10", "10", 1000, "999"},
};

std::optional<Correction> correctionOf(int tag) {
    // The address and the port have no row here, so they get no correction.
    for (const Correction& correction : corrections)
        if (correction.tag == tag)
            return correction;
    return std::nullopt;
}

QString corrected(const Correction& rule, const QString& text) {
    if (text.isEmpty())
        return QString::fromLatin1(rule.empty);
    const int reading = Tools::integerValue(text);
    if (reading < 0)
        return QString::fromLatin1(rule.negative);
    if (reading >= rule.limit)
        return QString::fromLatin1(rule.atLimit);
    // A reading in range keeps its text as typed, so "007" is not rewritten as "7".
    return text;
}

} // namespace

bool CommSettingRules::addressWritten(AddressWrite rule, const QString& text, const QString& inUse) {
    // The two rules do not combine: whenValid also writes an address equal to the one in use, and
    // whenChanged does not look at the form of the text.
    return rule == AddressWrite::whenValid ? isValidAddress(text) : text != inUse;
}

bool CommSettingRules::isValidAddress(const QString& text) {
    return Tools::matchRex(hostNamePattern, text) || Tools::matchRex(dottedPattern, text);
}

// A port below 1 points the terminal at no server, so it is refused like 0.
QString CommSettingRules::portError(const QString& text) {
    // An empty field has its own message, so it is told apart before the text is read as a number.
    if (text.isEmpty())
        return QStringLiteral("port_input_null_error");
    const int reading = Tools::integerValue(text);
    if (reading < 1 || reading > highestPort)
        return QStringLiteral("port_input_error");
    return {};
}

CommSettingRules::EndOfEditing CommSettingRules::endEditing(int tag, const QString& text) {
    // A refused address or port comes back unchanged beside its alert key, so the user can go on
    // editing it.
    if (tag == ipTag)
        return {text, isValidAddress(text) ? QString() : QStringLiteral("ip_input_error")};
    if (tag == portTag)
        return {text, portError(text)};
    if (const std::optional<Correction> rule = correctionOf(tag))
        return {corrected(*rule, text), {}};
    return {text, {}};
}

QList<CommSettingRules::Write> CommSettingRules::leaveWrites(const QMap<int, QString>& fields,
                                                             const InUse& inUse, AddressWrite addressWrite) {
    // The address is left out because it is compared as text, under its own rule.
    const QMap<int, int> inUseByTag = {{portTag, inUse.port},
                                       {groupTag, inUse.gi},
                                       {timeoutTag, inUse.timeout},
                                       {uploadTimeoutTag, inUse.fileuploadtimeout},
                                       {intervalTag, inUse.checkNetWorkTime}};
    QList<Write> writes;
    // QMap iterates in ascending key order, which is what puts the writes in tag order.
    for (auto field = fields.begin(); field != fields.end(); ++field) {
        // Numbers are compared by reading: with port 80 in use, "080" writes nothing and "81" is
        // written. The contains test keeps out unknown tags, for which value() would answer 0 and
        // make them look changed.
        const bool write = field.key() == ipTag
                               ? addressWritten(addressWrite, field.value(), inUse.ip)
                               : inUseByTag.contains(field.key()) &&
                                     Tools::integerValue(field.value()) != inUseByTag.value(field.key());
        if (write)
            writes.append({keyOf(field.key()), field.value()});
    }
    return writes;
}

// Values already saved are found by these names, so renaming one would lose sight of them. An
// unknown tag gives an empty key.
QString CommSettingRules::keyOf(int tag) {
    switch (tag) {
    case ipTag:
        return QStringLiteral("TarvoServer_ip");
    case portTag:
        return QStringLiteral("TarvoServer_port");
    case groupTag:
        return QStringLiteral("htgroup");
    case timeoutTag:
        return QStringLiteral("upload_timeout_default");
    case uploadTimeoutTag:
        return QStringLiteral("setting_fileupload_timeout");
    case intervalTag:
        return QStringLiteral("check_network_time");
    default:
        return {};
    }
}

QString CommSettingRules::labelKeyOf(int tag) {
    switch (tag) {
    case ipTag:
        return QStringLiteral("setting_comm_title_ip");
    case portTag:
        return QStringLiteral("setting_comm_title_port");
    case groupTag:
        return QStringLiteral("setting_comm_title_group");
    case timeoutTag:
        return QStringLiteral("setting_comm_title_timeout");
    case uploadTimeoutTag:
        // The same text as this field's config key, but looked up among the localised strings.
        return QStringLiteral("setting_fileupload_timeout");
    case intervalTag:
        return QStringLiteral("wlan_detect_time");
    default:
        return {};
    }
}
