// The reader console's "ble" family: drives the simulated Bluetooth LE radio.
#include "platform/ReaderConsole.h"
#include "platform/SimulatedBleCentral.h"

#include <QRegularExpression>

namespace {

SimulatedBleRadio& radio() {
    return *SimulatedBleRadio::getInstance();
}

// "<address> <name>": a Bluetooth address and the rest of the line as the name.
std::optional<SimulatedBlePeripheral> peripheralOf(const QString& arguments, bool hasScannerService) {
    // Anchored at both ends: six pairs of hex digits in either case with colons between, so a
    // longer or shorter word fails.
    static const QRegularExpression address(QStringLiteral("^([0-9A-Fa-f]{2}:){5}[0-9A-Fa-f]{2}$"));
    // The first space ends the address. With no space the index is -1 and with a leading one 0;
    // both are refused below.
    const qsizetype space = arguments.indexOf(QLatin1Char(' '));
    if (space <= 0 || !address.match(arguments.left(space)).hasMatch())
        return std::nullopt;
    // Upper case gives one spelling of an address however it was typed. The name keeps its inner
    // spaces and may be empty, as when only blanks follow the address.
    return SimulatedBlePeripheral{arguments.left(space).toUpper(), arguments.mid(space + 1).trimmed(),
                                  hasScannerService};
}

// As in the other handlers, a returned text is the complaint and nothing means success.
std::optional<QString> add(const QString& arguments, bool hasScannerService, const QString& usage) {
    const std::optional<SimulatedBlePeripheral> peripheral = peripheralOf(arguments, hasScannerService);
    if (!peripheral)
        return usage;
    radio().addPeripheral(*peripheral);
    return std::nullopt;
}

// Once the bytes parse, the radio's own answer becomes the command's.
std::optional<QString> notify(const QString& arguments) {
    const std::optional<QByteArray> bytes = ReaderConsoleArguments::hexBytes(arguments);
    if (!bytes)
        return QStringLiteral("usage: ble notify <hex bytes>");
    return radio().notify(*bytes);
}

std::optional<QString> drop(const QString&) {
    return radio().dropLink();
}

// Only the exact lower-case words pass. The check comes first because the comparison below would
// take any other word for "off".
std::optional<QString> power(const QString& arguments) {
    if (arguments != QLatin1String("on") && arguments != QLatin1String("off"))
        return QStringLiteral("usage: ble radio on|off");
    radio().setPoweredOn(arguments == QLatin1String("on"));
    return std::nullopt;
}

} // namespace

ReaderConsoleFamily bleConsoleFamily() {
    return {QStringLiteral("ble"),
            {
                {QStringLiteral("add"),
                 [](const QString& arguments) {
                     // The flag is all that sets "add" apart from "add-plain": true registers a
                     // peripheral with the scanner service.
                     return add(arguments, true, QStringLiteral("usage: ble add <AA:BB:CC:DD:EE:FF> <name>"));
                 }},
                {QStringLiteral("add-plain"),
                 [](const QString& arguments) {
                     return add(arguments, false,
                                QStringLiteral("usage: ble add-plain <AA:BB:CC:DD:EE:FF> <name>"));
                 }},
                {QStringLiteral("notify"), notify},
                {QStringLiteral("drop"), drop},
                {QStringLiteral("radio"), power},
            }};
}
