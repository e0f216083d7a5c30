// The reader console's "asgun" and "assled" families: drive the simulated AsReader gun and sled.
#include "platform/ReaderConsole.h"
#include "platform/SimulatedAsReaderGun.h"
#include "platform/SimulatedAsReaderSled.h"

#include "core/Tools.h"

namespace {

// Code page in which typed barcode text becomes the bytes handed to the sled. The usage text of
// sledBarcode repeats the number, so the two change together.
constexpr int sledCodePage = 932;

using ReaderConsoleArguments::firstAndRest;
using ReaderConsoleArguments::hexBytes;
using ReaderConsoleArguments::words;

// The instance is fetched on each call, so the command tables can be built without touching the
// simulated gun; it is looked up only when a command runs.
SimulatedAsReaderGun& gun() {
    return *SimulatedAsReaderGun::getInstance();
}

SimulatedAsReaderSled& sled() {
    return *SimulatedAsReaderSled::getInstance();
}

// Reads a decimal number that fits one byte. Empty text, a sign such as "-1" and "0x10" do not
// parse, and "256" parses but is out of range; all give nothing. The callers' casts to quint8 or
// char therefore lose no bits.
std::optional<uint> byteValue(const QString& text) {
    bool parsed = false;
    const uint value = text.toUInt(&parsed);
    if (!parsed || value > 255)
        return std::nullopt;
    return value;
}

std::optional<QString> gunTrigger(const QString& arguments) {
    if (arguments != QLatin1String("down") && arguments != QLatin1String("up"))
        return QStringLiteral("usage: asgun trigger down|up");
    // Only the two exact words get this far, so anything that is not "down" is "up".
    return gun().trigger(arguments == QLatin1String("down"));
}

std::optional<QString> gunBarcode(const QString& arguments) {
    const auto parts = firstAndRest(arguments);
    bool parsed = false;
    // Without parts the flag stays false, so the one test below covers both a missing argument and
    // a bad number, and parts->second is read only when there are parts.
    const quint32 type = parts ? parts->first.toUInt(&parsed) : 0;
    if (!parsed)
        return QStringLiteral("usage: asgun barcode <symbology number> <text>");
    return gun().barcode(type, parts->second);
}

std::optional<QString> gunTag(const QString& arguments) {
    const QStringList parts = words(arguments);
    bool parsed = false;
    // With any word count but two the flag stays false, and the test below stops before it reads
    // parts[0]. The hex check only validates: the tag goes to the gun as typed, so "E200 -45.5"
    // passes the text "E200" and the number -45.5.
    const float rssi = parts.size() == 2 ? parts[1].toFloat(&parsed) : 0;
    if (!parsed || !hexBytes(parts[0]))
        return QStringLiteral("usage: asgun tag <hex> <RSSI>");
    return gun().tag(parts[0], rssi);
}

std::optional<QString> sledState(const QString& arguments) {
    const std::optional<uint> state = byteValue(arguments);
    if (!state)
        return QStringLiteral("usage: assled state <0..255>");
    return sled().sendState(quint8(*state));
}

std::optional<QString> sledBarcode(const QString& arguments) {
    const std::optional<QByteArray> bytes = Tools::encodeText(arguments, sledCodePage);
    // Empty text is refused by itself, as encoding it need not fail; text that encodeText gives no
    // bytes for gets the same usage answer.
    if (arguments.isEmpty() || !bytes)
        return QStringLiteral("usage: assled barcode <text in code page 932>");
    return sled().barcode(*bytes);
}

// A command that takes hexadecimal bytes and hands them to the sled.
template <typename Send> ReaderConsoleCommand bytesCommand(const char* name, Send send) {
    // Built once and captured by value, because the returned command runs after this function has
    // ended.
    const QString usage = QStringLiteral("usage: assled %1 <hex bytes>").arg(QLatin1String(name));
    return {QLatin1String(name), [usage, send](const QString& arguments) -> std::optional<QString> {
                const std::optional<QByteArray> bytes = hexBytes(arguments);
                if (!bytes)
                    return usage;
                return send(*bytes);
            }};
}

std::optional<QString> sledWritten(const QString& arguments) {
    const std::optional<uint> status = byteValue(arguments);
    if (!status)
        return QStringLiteral("usage: assled written <status 0..255>");
    return sled().sendWriteStatus(quint8(*status));
}

std::optional<QString> sledError(const QString& arguments) {
    const QStringList parts = words(arguments);
    // A wrong word count leaves both values empty, so "5" and "5 300" end in the same usage
    // answer.
    const std::optional<uint> code = parts.size() == 2 ? byteValue(parts[0]) : std::nullopt;
    const std::optional<uint> sub = parts.size() == 2 ? byteValue(parts[1]) : std::nullopt;
    if (!code || !sub)
        return QStringLiteral("usage: assled error <code 0..255> <sub-error 0..255>");
    // The report is the code followed by the sub-error. The explicit size keeps zero bytes: "0 7"
    // sends the two bytes 00 07, where a null-terminated reading would send none.
    const char report[] = {char(*code), char(*sub)};
    return sled().sendError(QByteArray(report, sizeof report));
}

// A command without arguments.
ReaderConsoleCommand plainCommand(const char* name, std::function<void()> run) {
    return {QLatin1String(name), [run](const QString&) -> std::optional<QString> {
                run();
                return std::nullopt;
            }};
}

} // namespace

ReaderConsoleFamily asReaderGunConsoleFamily() {
    return {QStringLiteral("asgun"),
            {
                plainCommand("connect", [] { gun().connectGun(); }),
                plainCommand("disconnect", [] { gun().disconnectGun(); }),
                {QStringLiteral("trigger"), gunTrigger},
                {QStringLiteral("barcode"), gunBarcode},
                {QStringLiteral("tag"), gunTag},
            }};
}

ReaderConsoleFamily asReaderSledConsoleFamily() {
    // "barcode" and "barcode-bytes" end in the same sled call; the first encodes typed text, while
    // the second passes raw bytes, so it can also send sequences that are no valid text.
    return {QStringLiteral("assled"),
            {
                plainCommand("plug", [] { sled().plug(true); }),
                plainCommand("unplug", [] { sled().plug(false); }),
                {QStringLiteral("state"), sledState},
                {QStringLiteral("barcode"), sledBarcode},
                bytesCommand("barcode-bytes", [](const QByteArray& b) { return sled().barcode(b); }),
                bytesCommand("tag", [](const QByteArray& b) { return sled().tag(b); }),
                bytesCommand("memory", [](const QByteArray& b) { return sled().sendMemory(b); }),
                {QStringLiteral("written"), sledWritten},
                {QStringLiteral("error"), sledError},
            }};
}
