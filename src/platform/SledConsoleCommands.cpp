// The reader console's "sp1" family: drives the simulated SP1 sled library.
#include "platform/ReaderConsole.h"
#include "platform/SimulatedSledLibrary.h"

#include "core/Tools.h"

namespace {

constexpr int sledCodePage = 932;

SimulatedSledLibrary& sled() {
    return *SimulatedSledLibrary::getInstance();
}

// Both ends of the range are allowed. toInt() gives 0 for text that is no number, so without the
// parsed check "abc" would pass as 0 wherever 0 is in range.
std::optional<int> number(const QString& text, int lowest, int highest) {
    bool parsed = false;
    const int value = text.toInt(&parsed);
    if (!parsed || value < lowest || value > highest)
        return std::nullopt;
    return value;
}

using ReaderConsoleArguments::firstAndRest;
using ReaderConsoleArguments::hexBytes;
using ReaderConsoleArguments::words;

std::optional<QString> attach(const QString& arguments) {
    if (arguments.isEmpty())
        return QStringLiteral("usage: sp1 attach <model>");
    sled().attach(arguments);
    return std::nullopt;
}

std::optional<QString> detach(const QString& arguments) {
    // No argument means position 1. "0" or "x" gets the usage text, while a number in range that
    // has no scanner gets the message further down.
    const std::optional<int> position = arguments.isEmpty() ? 1 : number(arguments, 1, 1000);
    if (!position)
        return QStringLiteral("usage: sp1 detach [position]");
    if (!sled().detach(*position))
        return QStringLiteral("no scanner at position ") + QString::number(*position);
    return std::nullopt;
}

std::optional<QString> status(const QString& arguments) {
    // Wider than the 0 to 2 the status listener describes, so other codes can be sent too.
    const std::optional<int> value = number(arguments, 0, 255);
    if (!value)
        return QStringLiteral("usage: sp1 status <0..255>");
    return sled().sendStatus(*value);
}

std::optional<QString> barcode(const QString& arguments) {
    const auto parts = firstAndRest(arguments);
    if (!parts)
        return QStringLiteral("usage: sp1 barcode <letter> <text>");
    // The record carries bytes, not text; a character the code page lacks ends the command before
    // anything is sent.
    const std::optional<QByteArray> bytes = Tools::encodeText(parts->second, sledCodePage);
    if (!bytes)
        return QStringLiteral("the text has characters outside code page 932");
    return sled().sendBarcodes({SledBarcodeRecord{*bytes, parts->first}});
}

std::optional<QString> barcodeBytes(const QString& arguments) {
    const auto parts = firstAndRest(arguments);
    // A missing part and unreadable hex both end as no bytes, so the one check below also guards
    // the later use of parts->first.
    const std::optional<QByteArray> bytes = parts ? hexBytes(parts->second) : std::nullopt;
    if (!bytes)
        return QStringLiteral("usage: sp1 barcode-bytes <letter> <hex bytes>");
    return sled().sendBarcodes({SledBarcodeRecord{*bytes, parts->first}});
}

std::optional<QString> tag(const QString& arguments) {
    const QStringList parts = words(arguments);
    const std::optional<QByteArray> uii = parts.size() == 2 ? hexBytes(parts[0]) : std::nullopt;
    // Takes the RSSI signed or as the record carries it: -455 (-45.5 dBm) is sent as -455 + 65536
    // = 65081, the same as typing 65081. The word count is tested before either part is read.
    const std::optional<int> rssi = parts.size() == 2 ? number(parts[1], -32768, 65535) : std::nullopt;
    if (!uii || !rssi)
        return QStringLiteral("usage: sp1 tag <UII hex bytes> <RSSI in tenths of dBm>");
    // Negative tenths go as the library carries them.
    return sled().sendTags({SledTagRecord{*uii, *rssi < 0 ? *rssi + 0x10000 : *rssi}});
}

std::optional<QString> fail(const QString& arguments) {
    // Looked up before failAt(), so a mistyped name leaves the library as it was.
    const std::optional<SledStep> step = sledStepNamed(arguments);
    if (!step)
        return QStringLiteral("unknown step ") + arguments;
    sled().failAt(*step);
    return std::nullopt;
}

} // namespace

// The handlers are local to this file, so the console reaches them only through this table; a new
// command needs its entry here.
ReaderConsoleFamily sledConsoleFamily() {
    return {QStringLiteral("sp1"),
            {
                {QStringLiteral("attach"), attach},
                {QStringLiteral("detach"), detach},
                {QStringLiteral("status"), status},
                {QStringLiteral("barcode"), barcode},
                {QStringLiteral("barcode-bytes"), barcodeBytes},
                {QStringLiteral("tag"), tag},
                {QStringLiteral("fail"), fail},
            }};
}
