/*
 * Answers questions about the machine: model, system version, battery, network address and MAC.
 * Model and battery are read from small files under /sys on each call, with uname and QSysInfo
 * filling in where those don't apply. The address and the MAC both start from the same choice of
 * network interface, so they describe one link as long as the network doesn't change between the
 * calls. Failure has a different form in each method: -1, "0", "error", an empty string or
 * nullopt, and callers must test for the right one.
 */
#include "core/Globe.h"
#include "core/Logging.h"
#include "core/Tools.h"

#include <QDir>
#include <QFile>
#include <QHash>
#include <QHostAddress>
#include <QHostInfo>
#include <QNetworkInterface>
#include <QSysInfo>

#include <sys/utsname.h>

namespace {

const QString powerSupplyRoot = QStringLiteral("/sys/class/power_supply");

// These files end in a newline, which would spoil the comparisons and toInt() in the callers,
// hence the trimming. A file that can't be opened reads as empty, just like a blank one.
QString readTrimmed(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return QString::fromUtf8(file.readAll()).trimmed();
}

// The first power supply of type "Battery", as its folder; empty when the machine has none.
QString batteryFolder() {
    const QDir root(powerSupplyRoot);
    // entryList() sorts by name, so with two batteries the one whose name sorts first is used. A
    // mains adapter is listed here too and is passed over by its type.
    for (const QString& name : root.entryList(QDir::Dirs | QDir::NoDotAndDotDot | QDir::System)) {
        const QString folder = root.filePath(name);
        if (readTrimmed(folder + QStringLiteral("/type")) == QLatin1String("Battery"))
            return folder;
    }
    return {};
}

// Boards name their model in the device tree, PCs in the DMI product name; uname's machine is the
// last resort.
QString hardwareModel() {
    // The order matters: the first path with a non-empty text wins, and a missing file simply
    // moves on to the next.
    for (const char* path : {"/sys/firmware/devicetree/base/model", "/sys/class/dmi/id/product_name"}) {
        QString model = readTrimmed(QString::fromLatin1(path));
        // Device tree strings end in a zero character, which trimmed() leaves in place because it
        // isn't white space; it would make every later comparison fail.
        model.remove(QChar(u'\0'));
        if (!model.isEmpty())
            return model;
    }
    utsname names{};
    if (uname(&names) != 0)
        return {};
    return QString::fromUtf8(names.machine);
}

// Built once, on the first call, and kept until the program ends, so the returned reference stays
// valid.
const QHash<QString, QString>& modelNames() {
    static const QHash<QString, QString> names = {
        {QStringLiteral("iPhone1,1"), QStringLiteral("iPhone 1G")},
        {QStringLiteral("iPhone1,2"), QStringLiteral("iPhone 3G")},
        {QStringLiteral("iPhone2,1"), QStringLiteral("iPhone 3GS")},
        {QStringLiteral("iPhone3,1"), QStringLiteral("iPhone 4")},
        {QStringLiteral("iPhone3,2"), QStringLiteral("Verizon iPhone 4")},
        {QStringLiteral("iPhone3,3"), QStringLiteral("iPhone 4 (CDMA)")},
        {QStringLiteral("iPhone4,1"), QStringLiteral("iPhone 4s")},
        {QStringLiteral("iPhone5,1"), QStringLiteral("iPhone 5 (GSM/WCDMA)")},
        {QStringLiteral("iPhone4,2"), QStringLiteral("iPhone 5 (CDMA)")},
        {QStringLiteral("iPhone5,2"), QStringLiteral("iPhone5")},
        {QStringLiteral("iPhone6,1"), QStringLiteral("iPhone5s")},
        {QStringLiteral("iPod1,1"), QStringLiteral("iPod Touch 1G")},
        {QStringLiteral("iPod2,1"), QStringLiteral("iPod Touch 2G")},
        {QStringLiteral("iPod3,1"), QStringLiteral("iPod Touch 3G")},
        {QStringLiteral("iPod4,1"), QStringLiteral("iPod Touch 4G")},
        {QStringLiteral("iPod5,1"), QStringLiteral("iPod Touch 5G")},
        {QStringLiteral("iPad1,1"), QStringLiteral("iPad")},
        {QStringLiteral("iPad2,1"), QStringLiteral("iPad 2 (WiFi)")},
        {QStringLiteral("iPad2,2"), QStringLiteral("iPad 2 (GSM)")},
        {QStringLiteral("iPad2,3"), QStringLiteral("iPad 2 (CDMA)")},
        {QStringLiteral("iPad2,4"), QStringLiteral("iPad 2 New")},
        {QStringLiteral("iPad2,5"), QStringLiteral("iPad Mini (WiFi)")},
        {QStringLiteral("iPad3,1"), QStringLiteral("iPad 3 (WiFi)")},
        {QStringLiteral("iPad3,2"), QStringLiteral("iPad 3 (CDMA)")},
        {QStringLiteral("iPad3,3"), QStringLiteral("iPad 3 (GSM)")},
        {QStringLiteral("iPad3,4"), QStringLiteral("iPad 4 (WiFi)")},
        {QStringLiteral("i386"), QStringLiteral("Simulator")},
        {QStringLiteral("x86_64"), QStringLiteral("Simulator")},
    };
    return names;
}

// The network interface that stands for the device's own link: the first running one that is not
// loopback and has an IPv4 address.
std::optional<QNetworkInterface> primaryInterface() {
    for (const QNetworkInterface& interface : QNetworkInterface::allInterfaces()) {
        const auto flags = interface.flags();
        // IsRunning is tested rather than IsUp, because an interface can be enabled while its
        // cable or radio has no link.
        if (!flags.testFlag(QNetworkInterface::IsRunning) || flags.testFlag(QNetworkInterface::IsLoopBack))
            continue;
        // An interface with only IPv6 addresses is passed over, and the search goes on with the
        // next.
        for (const QNetworkAddressEntry& entry : interface.addressEntries()) {
            if (entry.ip().protocol() == QAbstractSocket::IPv4Protocol)
                return interface;
        }
    }
    return std::nullopt;
}

} // namespace

QString Tools::getDeviceVersion() {
    return hardwareModel();
}

QString Tools::platformString() {
    const QString identifier = getDeviceVersion();
    // The identifier doubles as the default, so "iPad1,1" becomes "iPad" while a model not in the
    // table is returned as it is.
    return modelNames().value(identifier, identifier);
}

QString Tools::getCurrentDeviceName() {
    // The round trip leaves only Latin-1 characters; others turn into question marks.
    return QString::fromLatin1(getDeviceVersion().toLatin1());
}

QString Tools::deviceVersion() {
    return getOSSystemVersion();
}

QString Tools::getOSSystemVersion() {
    const QString version = QSysInfo::productVersion();
    // Some systems, such as rolling Linux distributions, state no product version; the kernel's
    // then stands in.
    if (version.isEmpty() || version == QLatin1String("unknown"))
        return QSysInfo::kernelVersion();
    return version;
}

// Gives the charge as a fraction from 0 to 1, so a capacity of 85 gives 0.85. Any negative result
// means unknown: no battery, an unreadable number or one outside 0 to 100.
float Tools::getBattery() {
    const QString folder = batteryFolder();
    if (folder.isEmpty()) {
        qCDebug(lcCore) << "no battery";
        return -1.0f;
    }
    bool ok = false;
    const int percent = readTrimmed(folder + QStringLiteral("/capacity")).toInt(&ok);
    if (!ok || percent < 0 || percent > 100)
        return -1.0f;
    return static_cast<float>(percent) / 100.0f;
}

// Only the exact status "Charging" gives "1". "Full", "Discharging" and a machine without a
// battery all give "0".
QString Tools::getBatteryState() {
    const QString folder = batteryFolder();
    const bool charging =
        !folder.isEmpty() && readTrimmed(folder + QStringLiteral("/status")) == QLatin1String("Charging");
    return charging ? QStringLiteral("1") : QStringLiteral("0");
}

QString Tools::parseDomin(const QString& host) {
    // fromName() blocks until the lookup ends, so the calling thread waits on the name server.
    const QHostInfo info = QHostInfo::fromName(host);
    for (const QHostAddress& address : info.addresses()) {
        if (address.protocol() == QAbstractSocket::IPv4Protocol)
            return address.toString();
    }
    qCInfo(lcCore) << "no IPv4 address for" << host;
    return {};
}

QString Tools::getIPAddress() {
    const auto interface = primaryInterface();
    if (!interface)
        return QStringLiteral("error");
    // primaryInterface() returns the interface and not the address that qualified it, so the
    // entries are searched again for the first IPv4 one.
    for (const QNetworkAddressEntry& entry : interface->addressEntries()) {
        if (entry.ip().protocol() == QAbstractSocket::IPv4Protocol)
            return entry.ip().toString();
    }
    return QStringLiteral("error");
}

std::optional<QString> Tools::macAddress() {
    const auto interface = primaryInterface();
    if (!interface || interface->hardwareAddress().isEmpty())
        return std::nullopt;
    // Gives bare upper-case digits: "00:1a:2b:3c:4d:5e" becomes "001A2B3C4D5E".
    return interface->hardwareAddress().remove(QLatin1Char(':')).toUpper();
}

QString Tools::getIPWithHostName() {
    // Each part must lie in 0 to 255 and may carry leading zeros, so "010" passes and "256"
    // doesn't.
    static const QString dottedAddress = QStringLiteral(
        "^((2[0-4][0-9]|25[0-5]|[01]?[0-9][0-9]?)\\.){3}(2[0-4][0-9]|25[0-5]|[01]?[0-9][0-9]?)$");
    const QString ip = Globe::getInstall()->ip;
    // A dotted address is returned without a lookup; anything else is treated as a host name and
    // may block in parseDomin.
    if (matchRex(dottedAddress, ip))
        return ip;
    return parseDomin(ip);
}
