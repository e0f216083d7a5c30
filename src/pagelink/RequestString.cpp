/*
 * Builds request text by appending "&key=value" items to a URL, and converts text to code page
 * bytes. pageRequest and gpsRequest both start from identityItems, which settles the "?" or "&"
 * after the URL, so each later part can simply begin with "&". The values are read from Globe,
 * Tools and the Qt application object at the moment of the call; Globe flags and withDeviceConfig
 * decide which optional parts appear. withoutErrorCodes and toBytes work only on the text passed
 * in.
 */
#include "pagelink/RequestString.h"

#include "core/Globe.h"
#include "core/Tools.h"
#include "pagelink/PageRunnerLink.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QStringList>

namespace {

const QChar kYen(0x00A5);
// The build number of this client, sent after its version.
const QString kClientBuild = QStringLiteral("1");

QString item(const QString& key, const QString& value) {
    return QStringLiteral("&") + key + QStringLiteral("=") + value;
}

QString orZero(const QString& value) {
    return value.isEmpty() ? QStringLiteral("0.00") : value;
}

// The 14 digits of `now` and a colon go before the first two values only; the other three are sent
// bare, as "0.00" when empty.
QString gpsItems(const QDateTime& now) {
    Globe* globe = Globe::getInstall();
    const QString time = now.toString(QStringLiteral("yyyyMMddHHmmss")) + QStringLiteral(":");
    return item(QStringLiteral("_la"), time + globe->gpsLat.get()) +
           item(QStringLiteral("_lo"), time + globe->gpsLng.get()) +
           item(QStringLiteral("_sp"), orZero(globe->gpsSpeed)) +
           item(QStringLiteral("_co"), orZero(globe->gpsCourse)) +
           item(QStringLiteral("_ac"), orZero(globe->gpsAcc));
}

// The fields are matched to the keys by position, so the order of `keys` is the order in the
// record. QStringList::value gives an empty string past the end: "1,2" becomes
// "&_la=1&_lo=2&_sp=&_co=&_ac=", and fields after the fifth are ignored.
QString recordItems(const QString& record) {
    static const QStringList keys = {QStringLiteral("_la"), QStringLiteral("_lo"), QStringLiteral("_sp"),
                                     QStringLiteral("_co"), QStringLiteral("_ac")};
    const QStringList fields = record.split(QLatin1Char(','));
    QString items;
    for (qsizetype i = 0; i < keys.size(); ++i)
        items += item(keys[i], fields.value(i));
    return items;
}

// Adds nothing unless the flag is set, an input is current and the link in charge names a
// parameter for it. An empty parameter that is present still yields "&_fc=".
QString focusedInputItem() {
    Globe* globe = Globe::getInstall();
    if (!globe->isComitInputParam || !globe->currentInput.get())
        return {};
    const PageRunnerLink* link = PageRunnerLink::inCharge();
    const std::optional<QString> param = link ? link->currentInputParam() : std::nullopt;
    return param ? item(QStringLiteral("_fc"), *param) : QString();
}

} // namespace

QString RequestString::getSI() {
    return QStringLiteral("ia") + Globe::getInstall()->si.get();
}

QString RequestString::getUI() {
    Globe* globe = Globe::getInstall();
    return globe->isUIHasPrefix ? globe->uiPrefixValue.get() + globe->ui.get() : globe->ui.get();
}

QString RequestString::getGI() {
    return QString::number(Globe::getInstall()->gi.load());
}

QString RequestString::getCP() {
    return Globe::getInstall()->cp.get();
}

QString RequestString::getCV() {
    return QGuiApplication::applicationDisplayName() + QStringLiteral("-") +
           QCoreApplication::applicationVersion() + QStringLiteral("_") + kClientBuild;
}

QString RequestString::identityItems(const QString& url) {
    // The first item is written by hand because item() always starts with "&": "/p" gives
    // "/p?_si=ia...", while "/p?a=1" gives "/p?a=1&_si=ia...".
    const QString separator = url.contains(QLatin1Char('?')) ? QStringLiteral("&") : QStringLiteral("?");
    QString text = url + separator + QStringLiteral("_si=") + getSI() + item(QStringLiteral("_ui"), getUI()) +
                   item(QStringLiteral("_gi"), getGI()) + item(QStringLiteral("_cp"), getCP());
    if (Globe::getInstall()->isCommitBattery)
        text += item(QStringLiteral("_bs"), Tools::getBatteryState() + QStringLiteral(":") +
                                                QString::asprintf("%.2f", Tools::getBattery()));
    return text;
}

QString RequestString::deviceFlagItems() {
    Globe* globe = Globe::getInstall();
    QString text;
    if (globe->isComitDeviceName)
        text += urlAppendDeviceName();
    if (globe->isComitDeviceSystem)
        text += urlAppendDeviceSystem();
    return text;
}

QString RequestString::pageRequest(const QString& url, bool withDeviceConfig, const QDateTime& now) {
    QString text = identityItems(url);
    if (Globe::getInstall()->isNeedSendGpsByUrl)
        text += gpsItems(now);
    if (withDeviceConfig)
        text += deviceConfig();
    return text + deviceFlagItems() + focusedInputItem();
}

QString RequestString::gpsRequest(const QString& url, const QString& record, bool withDeviceConfig) {
    QString text = identityItems(url);
    // Null and empty differ here: a null record adds no position items, an empty one adds all five
    // with empty values.
    if (!record.isNull())
        text += recordItems(record);
    if (withDeviceConfig)
        text += deviceConfig();
    return text + deviceFlagItems();
}

QString RequestString::deviceConfig() {
    return item(QStringLiteral("_cv"), getCV()) + urlAppendDeviceName() + urlAppendDeviceSystem();
}

QString RequestString::urlAppendDeviceName() {
    return item(QStringLiteral("_bm"), Tools::getCurrentDeviceName());
}

QString RequestString::urlAppendDeviceSystem() {
    return item(QStringLiteral("_bv"), Tools::deviceVersion());
}

QString RequestString::withoutErrorCodes(const QString& text) {
    const QString code = QStringLiteral("_ec");
    if (!text.contains(code))
        return text;
    QString result = text;
    // The pieces come from the untouched `text` while the removals go to the copy, so cutting one
    // item does not disturb the walk.
    for (const QString& piece : text.split(QLatin1Char('&'))) {
        if (!piece.contains(code))
            continue;
        const qsizetype at = result.indexOf(QStringLiteral("&") + piece);
        // The extra 1 takes the "&" before the item with it: "a&_ec=5&b" becomes "a&b".
        if (at >= 0)
            result.remove(at, piece.size() + 1);
    }
    return result;
}

std::optional<QByteArray> RequestString::toBytes(const QString& text, int cp) {
    if (cp != 932 || !text.contains(kYen))
        return Tools::encodeText(text, cp);
    QByteArray bytes;
    // The yen signs are cut out before encoding and put back as raw bytes between the pieces:
    // "1¥2" splits into "1" and "2" and ends as 31 5C 32. One piece that cannot be encoded fails
    // the whole text.
    const QStringList pieces = text.split(kYen);
    for (qsizetype i = 0; i < pieces.size(); ++i) {
        const std::optional<QByteArray> piece = Tools::encodeText(pieces[i], cp);
        if (!piece)
            return std::nullopt;
        if (i > 0)
            bytes.append('\x5C');
        bytes.append(*piece);
    }
    return bytes;
}
