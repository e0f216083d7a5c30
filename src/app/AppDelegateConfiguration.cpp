/*
 * Carries the stored configuration into the fields of Globe that the rest of the terminal reads.
 * Small helpers fetch one key each and decide what a missing or unknown value does: some leave the
 * field alone, others put a default in it. The steps depend on each other through Globe: the
 * device class comes from the screen size, and the layout arrays are chosen by that class, so the
 * screen must be read first, then the device, then the layout. The defaults of the settings bundle
 * go to QSettings instead and touch only keys that are not there yet.
 */
#include "app/AppDelegate.h"

#include "core/Globe.h"
#include "core/Logging.h"
#include "core/PlistCodec.h"
#include "core/RWFile.h"
#include "core/ScreenLayout.h"
#include "core/Tools.h"

#include <QFile>
#include <QSettings>

namespace {

// Holds nothing for a key without a valid value, which keeps a missing key apart from an empty
// text. A comparison of the result with a text is simply false for a missing key, so callers that
// test for "1" need no check of their own.
std::optional<QString> configValue(const char* key) {
    const QVariant value = RWFile::getInstance()->readSiglePropertiesFromFile(QString::fromLatin1(key));
    if (!value.isValid())
        return std::nullopt;
    return value.toString();
}

// A number or a switch under a key that takes a text reads as none of the texts it knows, which
// turns its setting off without a word: the log says so.
std::optional<QString> textValue(const char* key, const char* whatStaysOff) {
    const QVariant value = RWFile::getInstance()->readSiglePropertiesFromFile(QString::fromLatin1(key));
    if (!value.isValid())
        return std::nullopt;
    if (value.typeId() != QMetaType::QString)
        qCWarning(lcCore).nospace() << "config.plist holds " << key << " as " << value
                                    << ", not as a text: " << whatStaysOff;
    return value.toString();
}

// True when the value changed.
bool readNumber(const char* key, std::atomic<int>& into) {
    // A missing key counts as unchanged and leaves the number as it is.
    const auto value = configValue(key);
    if (!value || Tools::integerValue(*value) == into)
        return false;
    into = Tools::integerValue(*value);
    return true;
}

// "1" or "0" sets the flags; any other value leaves them as they are.
void readSwitch(const char* key, std::initializer_list<std::atomic<bool>*> flags) {
    const auto value = configValue(key);
    if (!value || (*value != QLatin1String("1") && *value != QLatin1String("0")))
        return;
    // One key may drive several flags, which then all take the same value.
    for (std::atomic<bool>* flag : flags)
        *flag = *value == QLatin1String("1");
}

// The update interval has two sources: GPS_InterTime goes first, and the second part of
// GPS_SendTime fills in when the first gives 0. With "10:60" the send time is 10; the update time
// is 60 if GPS_InterTime is blank, but stays 30 if that key holds 30.
void readGpsTimes(Globe* globe) {
    const QString interval = configValue("GPS_InterTime").value_or(QString());
    globe->updateGPSTime = Tools::isBlankString(interval) ? 0 : interval.toInt();
    const QStringList times = textValue("GPS_SendTime", "the GPS intervals are not read from it")
                                  .value_or(QString())
                                  .split(QLatin1Char(':'));
    // Without exactly two parts the send time keeps its value. A missing key ends here too, as an
    // empty text splits into one empty part.
    if (times.size() != 2)
        return;
    globe->sendGPSTime = times[0].toInt();
    if (globe->updateGPSTime == 0)
        globe->updateGPSTime = times[1].toInt();
}

// The interval is read only when the check is on; otherwise the one in Globe stays.
void readNetworkCheck(Globe* globe) {
    globe->isChickingNetWork = false;
    globe->isOpenCheckNetWork = textValue("network_check", "the network check is off") == QLatin1String("1");
    if (globe->isOpenCheckNetWork)
        readNumber("check_network_time", globe->checkNetWorkTime);
}

// A missing or empty array leaves the one Globe already holds, so the layout is not left without
// sizes.
void readLayoutArray(const QString& key, Globe::List& into) {
    const QVariantList values = RWFile::getInstance()->readArrayPropertiesFromFile(key);
    if (!values.isEmpty())
        into = values;
}

} // namespace

void AppDelegate::applyCodePage(const QString& code) {
    Globe* globe = Globe::getInstall();
    globe->code = code;
    globe->commication_language = code;
    // A name without a known number falls back to 65001, the code page number of UTF-8.
    globe->cp = Tools::getCommication_languageCP(code).value_or(QStringLiteral("65001"));
}

// Tries whole names first, then the form with a comma. "iPhone6,1" gives the family "iPhone6" and
// the number 6, so true; "iPad4,1" is false, as is a name without a comma. "iPhone4,1" gives
// nothing, and the caller then keeps its flag.
std::optional<bool> AppDelegate::isIphone5Model(const QString& name) {
    for (const char* model : {"IPHONE5", "iPhone 5 (CDMA)", "iPhone 5 (GSM/WCDMA)", "IPHONE5S"}) {
        if (name.compare(QLatin1String(model), Qt::CaseInsensitive) == 0)
            return true;
    }
    const qsizetype comma = name.indexOf(QLatin1Char(','));
    if (comma < 0)
        return false;
    const QString family = name.left(comma);
    if (!family.startsWith(QLatin1String("iPhone")))
        return false;
    // Six is the length of "iPhone". A rest that is no number reads as 0 and so falls through to
    // the undecided answer.
    if (family.mid(6).toInt() >= 5)
        return true;
    return std::nullopt;
}

// Only switches the flag on: any other value leaves it as it was.
void AppDelegate::settingControl() {
    if (configValue("Display_Battery") == QLatin1String("1"))
        Globe::getInstall()->isCommitBattery = true;
}

// A tablet-sized window is a tablet.
void AppDelegate::readDevice() {
    // Needs the screen width and height in Globe, which readScreen sets just before this in the
    // launch.
    Globe* globe = Globe::getInstall();
    globe->isIpad = ScreenLayout::isTablet({globe->screenWidth, globe->screenHight});
    globe->mDefaultKeyBoardHeight =
        ScreenLayout::defaultKeyboardHeight({globe->screenWidth, globe->screenHight});
}

bool AppDelegate::readServerSettings() {
    Globe* globe = Globe::getInstall();
    bool changed = readNumber("TarvoServer_port", globe->port);
    if (const auto ip = configValue("TarvoServer_ip"); ip && *ip != globe->ip.get()) {
        globe->ip = *ip;
        changed = true;
    }
    // The read stands before the || on purpose: the other way round, a changed port would
    // short-circuit the expression and the group would not be read at all. The two time-outs below
    // follow the same order.
    changed = readNumber("htgroup", globe->gi) || changed;
    changed = readNumber("upload_timeout_default", globe->timeout) || changed;
    changed = readNumber("setting_fileupload_timeout", globe->fileuploadtimeout) || changed;
    // An empty code page number means none was applied yet (the first start).
    if (const auto code = configValue("content_code");
        code && (*code != globe->code.get() || globe->cp.get().isEmpty())) {
        applyCodePage(*code);
        changed = true;
    }
    return changed;
}

// Missing keys are not treated alike. The numbers, the accuracy and autoBatch keep what Globe
// holds, while the request URL, the batch path, the retry count and the prefix settings go back to
// empty, 0 or off.
void AppDelegate::readConfiguration() {
    Globe* globe = Globe::getInstall();
    readServerSettings();
    readNumber("AutoPowerOff", globe->autoPowerOff);
    readNumber("ScreenOffTime", globe->screenOffTime);
    if (const auto accuracy = configValue("gps_accuracy_curent"))
        globe->gpsAccuracy = *accuracy;
    globe->gpsRequestUrl = configValue("GPS_RequestUrl").value_or(QStringLiteral(""));
    readSwitch("GPS_SendServiceStatus", {&globe->isAutoSentGps});
    readSwitch("GPS_AppendInUrlStatus", {&globe->isNeedSendGpsByUrl, &globe->isHasGPSIntreTime});
    globe->isShowBatchBT = configValue("isShowBatchBt") == QLatin1String("1");
    if (const auto autoBatch = configValue("autoBatch"))
        globe->autoBath = *autoBatch;
    globe->batchPath = configValue("Batch_Path").value_or(QStringLiteral(""));
    readGpsTimes(globe);
    globe->connectRetry_count = configValue("ConnectRetry_count").value_or(QString()).toInt();
    globe->isUIHasPrefix = configValue("isUIHasPrefix") == QLatin1String("1");
    // With the prefix switched off its value is emptied too, so a stored prefix cannot be picked
    // up by code that looks at the value alone.
    globe->uiPrefixValue =
        globe->isUIHasPrefix ? configValue("uiPrefixValue").value_or(QStringLiteral("")) : QStringLiteral("");
    readNetworkCheck(globe);
}

void AppDelegate::readLayout() {
    Globe* globe = Globe::getInstall();
    // A tablet reads its own set of arrays, such as font_size_pad in place of font_size.
    const QString suffix = globe->isIpad ? QStringLiteral("_pad") : QString();
    readLayoutArray(QStringLiteral("bitmap_colspan_height") + suffix, globe->clospan_heights);
    readLayoutArray(QStringLiteral("font_size") + suffix, globe->fontSizes);
    readLayoutArray(QStringLiteral("bitmap") + suffix, globe->bitmaps);
    // Has to follow the read of the bitmaps, because it replaces them with the widths worked out
    // for this screen.
    globe->bitmaps = ScreenLayout::cellWidthsFor(globe->bitmaps, globe->isIpad, globe->screenWidth);
}

void AppDelegate::registerDefaultsFromSettingsBundle() {
    QFile root(QStringLiteral(":/Settings.bundle/Root.plist"));
    if (!root.open(QIODevice::ReadOnly))
        return;
    const auto settings = PlistCodec::readDictionary(root.readAll());
    if (!settings)
        return;
    QSettings defaults;
    // Entries without a key or a default value are passed over.
    for (const QVariant& entry : settings->value(QStringLiteral("PreferenceSpecifiers")).toList()) {
        const QVariantMap specifier = entry.toMap();
        const QString key = specifier.value(QStringLiteral("Key")).toString();
        const QVariant value = specifier.value(QStringLiteral("DefaultValue"));
        // A key already stored is left alone, so a setting the operator chose survives each start.
        // The default is written as an ordinary value, so it counts as stored from then on.
        if (!key.isEmpty() && value.isValid() && !defaults.contains(key))
            defaults.setValue(key, value);
    }
}
