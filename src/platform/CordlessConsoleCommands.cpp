// The reader console's "cordless" family: drives the simulated cordless scanners.
#include "platform/ReaderConsole.h"
#include "platform/SimulatedCordlessScanners.h"

namespace {

SimulatedCordlessScanners& scanners() {
    return *SimulatedCordlessScanners::getInstance();
}

// "<on|off> [name]": the direct part marking symbology's status and the scanner's name.
std::optional<QString> arrive(const QString& arguments) {
    const QStringList words = ReaderConsoleArguments::words(arguments);
    if (words.isEmpty() || (words.first() != QLatin1String("on") && words.first() != QLatin1String("off")))
        return QStringLiteral("usage: cordless arrive on|off [name]");
    scanners().arrive(words.mid(1).join(QLatin1Char(' ')), words.first() == QLatin1String("on"));
    return std::nullopt;
}

std::optional<QString> scan(const QString& arguments) {
    if (arguments.isEmpty())
        return QStringLiteral("usage: cordless scan <text>");
    scanners().scan(arguments);
    return std::nullopt;
}

} // namespace

ReaderConsoleFamily cordlessConsoleFamily() {
    return {QStringLiteral("cordless"),
            {
                {QStringLiteral("arrive"), arrive},
                {QStringLiteral("scan"), scan},
            }};
}
