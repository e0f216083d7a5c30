// The reader console's "tec" family: drives the simulated TEC UF reader library.
#include "platform/ReaderConsole.h"
#include "platform/SimulatedTecSuite.h"

#include <QMap>

namespace {

using ReaderConsoleArguments::hexBytes;
using ReaderConsoleArguments::number;
using ReaderConsoleArguments::words;

// One above the smallest 32-bit int: the literal 2147483648 does not fit an int, so its negative
// would not be one either.
constexpr int lowestCode = -2147483647;
constexpr int highestCode = 2147483647;

// Fetched anew at each use. The command table holds only member pointers and functions, so
// building it does not touch the library; running a command does.
SimulatedTecSuite& tec() {
    return *SimulatedTecSuite::getInstance();
}

// A command that takes a reader name and hands it to the library.
ReaderConsoleCommand named(const char* name, void (SimulatedTecSuite::*add)(const QString&)) {
    // Built here and captured by value with the member pointer, since the handler runs long after
    // this function has returned.
    const QString usage = QStringLiteral("usage: tec %1 <reader name>").arg(QLatin1String(name));
    // The whole argument text is the reader name, inner spaces included; only an empty one is
    // refused.
    return {QLatin1String(name), [add, usage](const QString& arguments) -> std::optional<QString> {
                if (arguments.isEmpty())
                    return usage;
                (tec().*add)(arguments);
                return std::nullopt;
            }};
}

// A command that sets one of the library's answers to a result code.
ReaderConsoleCommand answer(const char* name, void (SimulatedTecSuite::*set)(TecResult)) {
    const QString usage = QStringLiteral("usage: tec %1 <result code>").arg(QLatin1String(name));
    return {QLatin1String(name), [set, usage](const QString& arguments) -> std::optional<QString> {
                const std::optional<int> code = number(arguments, lowestCode, highestCode);
                // Tests whether a number was read, not its value, so the code 0 is accepted and
                // set like any other.
                if (!code)
                    return usage;
                (tec().*set)(*code);
                return std::nullopt;
            }};
}

// "<name> connect|lose|silent|<code>": how the reader answers its next claims.
std::optional<QString> claim(const QString& arguments) {
    // The keys are matched exactly, so "Connect" is refused.
    static const QMap<QString, TecClaimOutcome> outcomes = {
        {QStringLiteral("connect"), TecClaimOutcome::Connect},
        {QStringLiteral("lose"), TecClaimOutcome::Lose},
        {QStringLiteral("silent"), TecClaimOutcome::Silent}};
    const QStringList parts = words(arguments);
    // The count is checked before the second word is touched, as indexing past the end of the list
    // is not allowed. A reader name here is therefore a single word.
    const std::optional<int> code =
        parts.size() == 2 ? number(parts[1], lowestCode, highestCode) : std::nullopt;
    // The second word must be a known outcome or a code other than 0: "R1 lose" and "R1 5" pass,
    // "R1 0" and "R1 later" get the usage. Past this check the map lookup below cannot miss.
    if (parts.size() != 2 || (!outcomes.contains(parts[1]) && (!code || *code == 0)))
        return QStringLiteral("usage: tec claim <reader name> connect|lose|silent|<refusal code>");
    // A number means a refusal with that code: "R1 5" sets Refuse with 5.
    if (code)
        tec().setClaimOutcome(parts[0], TecClaimOutcome::Refuse, *code);
    else
        tec().setClaimOutcome(parts[0], outcomes.value(parts[1]));
    return std::nullopt;
}

std::optional<QString> capabilities(const QString& arguments) {
    const QStringList parts = words(arguments);
    const std::optional<int> scanner = parts.size() == 2 ? number(parts[0], 0, 1) : std::nullopt;
    const std::optional<int> tagReadMode = parts.size() == 2 ? number(parts[1], 0, 1) : std::nullopt;
    // Both values are read before either is set, so a bad second one leaves the capabilities as
    // they were.
    if (!scanner || !tagReadMode)
        return QStringLiteral("usage: tec capabilities <scanner 0|1> <tag read mode 0|1>");
    tec().setCapabilities(*scanner == 1, *tagReadMode == 1);
    return std::nullopt;
}

std::optional<QString> tags(const QString& arguments) {
    const QStringList ids = words(arguments);
    // Every ID is checked before any is sent, so one bad ID stops the whole batch. With no IDs
    // nothing is refused and an empty list goes out.
    for (const QString& id : ids)
        if (!hexBytes(id))
            return QStringLiteral("usage: tec tags [<tag ID hex> ...]");
    QStringList upper;
    // The library gets the IDs in upper case however they were typed: "0a1b" goes as "0A1B".
    for (const QString& id : ids)
        upper << id.toUpper();
    return tec().sendTags(upper);
}

// "<letter> <text>": the reader's symbology letter and the data.
std::optional<QString> barcode(const QString& arguments) {
    // Cut at the first space instead of into words, so the data keeps its own spaces: "A 12 34"
    // gives the letter "A" and the data "12 34". A space anywhere but second, or none (-1), is
    // refused.
    const qsizetype space = arguments.indexOf(QLatin1Char(' '));
    if (space != 1 || arguments.mid(space + 1).isEmpty())
        return QStringLiteral("usage: tec barcode <letter> <text>");
    return tec().sendBarcode(
        {{tecBarcodeTypeKey, arguments.left(1)}, {tecBarcodeDataKey, arguments.mid(space + 1).toUtf8()}});
}

std::optional<QString> trigger(const QString& arguments) {
    if (arguments != QLatin1String("on") && arguments != QLatin1String("off"))
        return QStringLiteral("usage: tec trigger on|off");
    // Only "on" and "off" get this far, so anything but "on" is "off".
    return tec().sendTrigger(arguments == QLatin1String("on"));
}

std::optional<QString> rssi(const QString& arguments) {
    const QStringList parts = words(arguments);
    bool powerRead = false;
    bool directionRead = false;
    // Checks the word count for the whole command: with too few or too many words there is no
    // value, and the usage is returned.
    const std::optional<int> value = parts.size() == 3 ? number(parts[0], -200, 0) : std::nullopt;
    // value() gives an empty string for a missing word, which fails to convert and leaves the flag
    // false, so a short list needs no check of its own.
    const float power = parts.value(1).toFloat(&powerRead);
    const float direction = parts.value(2).toFloat(&directionRead);
    if (!value || !powerRead || !directionRead)
        return QStringLiteral("usage: tec rssi <RSSI dBm> <power> <direction displacement>");
    return tec().sendRssi(*value, power, direction);
}

} // namespace

// The handlers above are reached only through this table. "lose" ignores whatever follows it.
ReaderConsoleFamily tecConsoleFamily() {
    return {QStringLiteral("tec"),
            {
                named("pair", &SimulatedTecSuite::pair),
                named("pairing", &SimulatedTecSuite::holdForPairing),
                named("ble", &SimulatedTecSuite::addBleReader),
                {QStringLiteral("claim"), claim},
                {QStringLiteral("capabilities"), capabilities},
                answer("model", &SimulatedTecSuite::setModelCheckResult),
                answer("trigger-mode", &SimulatedTecSuite::setTriggerModeResult),
                answer("settings", &SimulatedTecSuite::setSettingsResult),
                {QStringLiteral("lose"), [](const QString&) { return tec().loseReader(); }},
                {QStringLiteral("tags"), tags},
                {QStringLiteral("barcode"), barcode},
                {QStringLiteral("trigger"), trigger},
                {QStringLiteral("rssi"), rssi},
            }};
}
