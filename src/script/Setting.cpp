/*
 * Applies the settings a page carries, each a name with a value, to the Globe state, the
 * configuration file, the keychain and the devices. Constructing a Setting runs its job at once:
 * dispatchJOB looks the upper-cased name up in a table of functions, and an unknown name does
 * nothing. Layout settings go through the static UIBefore instead, where SCREEN_INFO takes the
 * header's layout before getPlatform works out cell and font sizes. The GPS settings share flags
 * and timers in Globe, so what one does depends on those applied before it.
 */
#include "script/Setting.h"

#include "core/DataRoot.h"
#include "core/FatalErrorHandler.h"
#include "core/FileWriter.h"
#include "core/Globe.h"
#include "core/Logging.h"
#include "core/MainThread.h"
#include "core/MessageFile.h"
#include "core/RWFile.h"
#include "core/SafePath.h"
#include "core/Seam.h"
#include "core/Tools.h"
#include "devices/GPSModel.h"
#include "devices/ReaderSettings.h"
#include "pagelink/SettingEntity.h"
#include "pagelink/XMLEntity.h"
#include "script/AppLink.h"
#include "script/LoadJSFile.h"

#include <QDir>
#include <QMetaObject>
#include <QThreadPool>

#include <algorithm>
#include <array>
#include <functional>
#include <limits>
#include <map>

namespace {

const QString kInvalid = QStringLiteral("#INVALID");
// A host name needs at least one dot, and only labels between the first and the last may hold a
// hyphen: "a.b-c.d" matches, "localhost" does not.
const QString kHostName = QStringLiteral("^[a-zA-Z0-9]+(\\.[a-zA-Z0-9\\-]+)*\\.[a-zA-Z0-9]+$");
// Four parts of 0 to 255 each; leading zeros such as "010" are allowed.
const QString kDottedAddress =
    QStringLiteral("^((2[0-4][0-9]|25[0-5]|[01]?[0-9][0-9]?)\\.){3}(2[0-4][0-9]|25[0-5]|[01]?[0-9][0-9]?)$");
constexpr int kLayouts = 4;

Globe* globe() {
    return Globe::getInstall();
}

void writeConfig(const char* key, const QString& value) {
    RWFile::getInstance()->writePropertiesToFile(QString::fromLatin1(key), value);
}

QString readConfig(const char* key) {
    return RWFile::getInstance()->readSiglePropertiesFromFile(QString::fromLatin1(key)).toString();
}

// A value the configuration did not take, say on a full disk, is not used: the terminal would
// talk to a server that the file, and so the next start, does not know.
bool configTakes(const char* key, const QString& value) {
    writeConfig(key, value);
    return readConfig(key) == value;
}

bool isDigits(const QString& value) {
    return Tools::matchRex(QStringLiteral("([0-9]+$)"), value);
}

// The integer reading of a text: leading blanks, a sign and digits; 0 without digits.
int number(const QString& value) {
    qsizetype i = 0;
    while (i < value.size() && value[i].isSpace())
        ++i;
    const bool negative = i < value.size() && value[i] == QLatin1Char('-');
    if (i < value.size() && (value[i] == QLatin1Char('-') || value[i] == QLatin1Char('+')))
        ++i;
    // Capped after every digit, so the 64-bit product cannot overflow: "99999999999" ends as
    // 2147483647.
    qint64 result = 0;
    for (; i < value.size() && value[i] >= QLatin1Char('0') && value[i] <= QLatin1Char('9'); ++i)
        result = std::min<qint64>(result * 10 + (value[i].unicode() - '0'), std::numeric_limits<int>::max());
    return int(negative ? -result : result);
}

// Seconds of the GPS intervals: 1 to 4 become 5, above an hour an hour.
QString clampSeconds(const QString& value) {
    // Values outside both ranges come back as the text they were. "0" in particular stays "0",
    // which the callers take as switching off.
    const int n = number(value);
    if (n >= 1 && n <= 4)
        return QStringLiteral("5");
    if (n > 3600)
        return QStringLiteral("3600");
    return value;
}

void callViewController(const char* operation, const QString& argument = QString()) {
    // A null argument, not an empty one, selects the operation without a parameter.
    QObject* controller = globe()->viewController.get().data();
    const bool called =
        controller &&
        (argument.isNull() ? QMetaObject::invokeMethod(controller, operation)
                           : QMetaObject::invokeMethod(controller, operation, Q_ARG(QString, argument)));
    if (!called)
        qCInfo(lcCore) << "no page controller to run" << operation;
}

void stopTimer(Globe::TimerRef& timer) {
    if (QTimer* running = timer.get().data())
        running->stop();
}

// Layout names.

void applyFontName(const QString& value) {
    if (value.isEmpty())
        return;
    globe()->font_Name = value;
    globe()->fontSizes = QVariantList{22.1, 19.1, 16.65, 14.7};
}

void takeLayoutOfHeader(const PageArray& page) {
    // The first header decides; components of other types are passed over.
    for (const auto& component : page) {
        const auto* header = dynamic_cast<const XMLEntity*>(component.get());
        if (!header)
            continue;
        // The page counts layouts from 1 and Globe from 0: 2 gives 1, and 6 wraps round to 5 % 4 =
        // 1.
        const int b = header->bitmap;
        if (b < 1)
            qCWarning(lcCore) << "page layout" << b << "refused; the layout stays"
                              << globe()->xmlBitmap.load();
        else
            globe()->xmlBitmap = b > kLayouts ? (b - 1) % kLayouts : b - 1;
        return;
    }
}

void applyScreenInfo(const QString& value, const PageArray& page) {
    // Comes before the checks, so the header's layout counts even when the value is refused, and
    // getPlatform can already pick its sizes by it.
    takeLayoutOfHeader(page);
    const QStringList fields = value.split(QLatin1Char(':'));
    if (value.isEmpty() || fields.size() != 4)
        return;
    // The order is platform, layout, rows, columns.
    const int p = number(fields[0]), b = number(fields[1]), r = number(fields[2]), c = number(fields[3]);
    // A grid needs a row and a column; without them the current grid stays.
    if (p < 0 || p > 1 || b < 1 || b > kLayouts || r < 1 || c < 1) {
        qCInfo(lcCore) << "SCREEN_INFO refused:" << value;
        return;
    }
    Setting::getPlatform(fields[0], fields[1], fields[2], fields[3]);
    globe()->Screen_Info_Array = QVariantList(fields.begin(), fields.end());
}

void applyScreenAct(const QString& value) {
    if (value.isEmpty() || !Tools::isNumber(value))
        return;
    const QList<int> bits = Tools::VrconvertInt10to2(number(value));
    globe()->act_Array = QVariantList(bits.begin(), bits.end());
    const bool landscape = bits[0] == 0 && bits[2] == 1;
    globe()->MandatoryHorizontal = landscape ? 1 : 0;
    if (AppLink* app = Seam<AppLink>::get())
        app->setAllowAcrolls(landscape);
    // Other values leave UIDirection as it was, whereas MandatoryHorizontal is set either way.
    if (landscape)
        globe()->UIDirection = 1;
}

void storeWhenPresent(const char* key, const QString& value) {
    if (!value.isEmpty())
        writeConfig(key, value);
}

// Job names.

void applyGpsInterTime(const QString& value) {
    // A text without digits counts as 60 seconds and "3" as 5, while "0" reaches the switching-off
    // part below.
    const QString t = isDigits(value) ? clampSeconds(value) : QStringLiteral("60");
    const int n = number(t);
    Globe* g = globe();
    g->updateGPSTime = n;
    if (n != 0) {
        writeConfig("GPS_InterTime", t);
        g->isNeedSendGpsByUrl = true;
        g->isHasGPSIntreTime = true;
        // Updates that already run are not started again; the new interval is only stored.
        if (!g->isStartedUpdateGPS) {
            writeConfig("GPS_AppendInUrlStatus", QStringLiteral("1"));
            GPSModel::getInstall()->startUpdateGpsTimer();
        }
        return;
    }
    g->isNeedSendGpsByUrl = false;
    // Automatic sending still needs positions, so its updates go on; stopUpdatesWithoutInterval
    // can end them once sending stops.
    if (!g->isAutoSentGps && g->gpsUpdateTimer.get()) {
        stopTimer(g->gpsUpdateTimer);
        writeConfig("GPS_AppendInUrlStatus", QStringLiteral("0"));
        g->isStartedUpdateGPS = false;
    }
}

void ensureGpsStore() {
    const QString folder = DataRoot::documentsFolder(QStringLiteral("GPS"));
    QDir().mkpath(folder);
    // Appending nothing makes a missing file and adds nothing to positions already stored.
    if (!FileWriter::appendPrivately(folder + QStringLiteral("/gps.data"), QByteArray()))
        qCWarning(lcCore) << "cannot make the GPS store in" << folder;
}

void startGpsSending() {
    Globe* g = globe();
    g->isAutoSentGps = true;
    writeConfig("GPS_SendServiceStatus", QStringLiteral("1"));
    writeConfig("GPS_AppendInUrlStatus", QStringLiteral("1"));
    // Sending needs position updates. With no interval setting and no updates running they are
    // started here, and the send flag is cleared so that the send timer starts afresh too.
    if (!g->isStartedUpdateGPS && !g->isHasGPSIntreTime) {
        g->isStartedSendGPS = false;
        GPSModel::getInstall()->startUpdateGpsTimer();
    }
    if (!g->isStartedSendGPS)
        GPSModel::getInstall()->startSendGpsTimer();
}

void stopUpdatesWithoutInterval() {
    Globe* g = globe();
    // With an interval setting the updates have a use of their own and end only when that interval
    // is 0. Without one they served the sending alone, so they end with it and the GPS is stopped
    // as well.
    if (g->isHasGPSIntreTime) {
        if (g->updateGPSTime == 0 && g->isStartedUpdateGPS && g->gpsUpdateTimer.get()) {
            stopTimer(g->gpsUpdateTimer);
            writeConfig("GPS_AppendInUrlStatus", QStringLiteral("0"));
            g->isNeedSendGpsByUrl = false;
            g->isStartedUpdateGPS = false;
        }
        return;
    }
    g->isNeedSendGpsByUrl = false;
    if (g->gpsUpdateTimer.get()) {
        stopTimer(g->gpsUpdateTimer);
        g->isStartedUpdateGPS = false;
        GPSModel::getInstall()->stopGPS();
    }
}

void stopGpsSending() {
    Globe* g = globe();
    g->isAutoSentGps = false;
    if (g->isStartedSendGPS && g->gpsSendTimer.get()) {
        stopTimer(g->gpsSendTimer);
        writeConfig("GPS_SendServiceStatus", QStringLiteral("0"));
        g->isStartedSendGPS = false;
        // Letting go of the stopped timer keeps a second stop from finding it.
        g->gpsSendTimer = QPointer<QTimer>();
    }
    stopUpdatesWithoutInterval();
}

void applyGpsSendTime(const QString& value) {
    Globe* g = globe();
    const QStringList fields = value.split(QLatin1Char(':'));
    QString s, u;
    // Two forms are taken: "send:update", or a single value that reads as 0. A single number such
    // as "30" is ignored. A single text without digits reads as 0 here but becomes 60 seconds
    // below, so it starts sending rather than ending it.
    if (fields.size() == 2) {
        s = fields[0];
        u = fields[1];
    } else if (number(value) != 0) {
        return;
    } else {
        s = value;
        u = g->isHasGPSIntreTime ? QString::number(g->updateGPSTime) : QStringLiteral("5");
    }
    // "30:2" becomes 30 and 5, and is stored as "30:5".
    s = clampSeconds(s);
    u = clampSeconds(u);
    if (!isDigits(s))
        s = QStringLiteral("60");
    g->sendGPSTime = number(s);
    // An interval from GPS_INTERTIME takes precedence: the update part given here then changes
    // neither updateGPSTime nor GPS_InterTime.
    if (!g->isHasGPSIntreTime) {
        if (!isDigits(u))
            u = QStringLiteral("60");
        g->updateGPSTime = number(u);
        writeConfig("GPS_InterTime", u);
    }
    if (g->sendGPSTime != 0)
        writeConfig("GPS_SendTime", s + QLatin1Char(':') + u);
    // Made before sending starts, and also when the setting switches sending off.
    ensureGpsStore();
    if (g->sendGPSTime != 0)
        startGpsSending();
    else
        stopGpsSending();
}

void applyErrorBatchKey(const QString& value) {
    // An empty value shows the button; only the invalid mark, in upper or lower case, hides it.
    const bool show = value.toUpper() != kInvalid;
    globe()->isShowBatchBT = show;
    const QString flag = show ? QStringLiteral("1") : QStringLiteral("0");
    writeConfig("ERROR_BATCH_KEY", flag);
    writeConfig("isShowBatchBt", flag);
}

void applyBatchPath(const QString& value) {
    const bool named = !value.isEmpty() && value != kInvalid;
    // The batch folder is one folder below Batchs; any other name is refused.
    if (named && !SafePath::isPlainName(value)) {
        qCWarning(lcCore) << "BATCH_PATH refused:" << value;
        return;
    }
    // An empty or invalid value clears the batch folder instead of leaving the earlier one.
    const QString path = named ? value : QString();
    globe()->batchPath = path;
    writeConfig("Batch_Path", path);
}

void applyGpsRequestUrl(const QString& value) {
    if (value.isEmpty() || value == kInvalid)
        return;
    globe()->gpsRequestUrl = value;
    writeConfig("GPS_RequestUrl", value);
}

void applyGpsAccuracy(const QString& value) {
    static const std::array<const char*, 4> metres{"10", "100", "1000", "3000"};
    // The numbers 1 to 4 pick from the table, so "2" gives "100". Anything else, the invalid mark
    // included, falls back to the best accuracy.
    const int n = value.toUpper() == kInvalid ? 0 : number(value);
    const QString accuracy =
        n >= 1 && n <= 4 ? QString::fromLatin1(metres[n - 1]) : QStringLiteral("AccuracyBest");
    globe()->gpsAccuracy = accuracy;
    writeConfig("gps_accuracy_curent", accuracy);
}

void applyCheckNetworkTime(const QString& value) {
    // A null value changes nothing, but an empty one goes on: it holds no digits, so the check is
    // switched on with 60 stored.
    if (value.isNull())
        return;
    Globe* g = globe();
    const bool off = isDigits(value) && number(value) == 0;
    g->isOpenCheckNetWork = !off;
    writeConfig("network_check", off ? QStringLiteral("0") : QStringLiteral("1"));
    if (off)
        return;
    g->checkNetWorkTime = 60;
    writeConfig("check_network_time", isDigits(value) ? value : QStringLiteral("60"));
}

void applyAutoBatch(const QString& value) {
    if (value.isNull())
        return;
    // "0" and "1" are kept, "7" becomes "1", and a text without digits leaves "0".
    QString mode = QStringLiteral("0");
    if (isDigits(value))
        mode = number(value) <= 1 ? value : QStringLiteral("1");
    globe()->autoBath = mode;
    writeConfig("autoBatch", mode);
}

void applyUiPrefix(const QString& value) {
    Globe* g = globe();
    // Null and "-1" both switch the prefix off; an empty value that is not null switches it on.
    const bool prefix = !value.isNull() && value != QStringLiteral("-1");
    g->isUIHasPrefix = prefix;
    if (!value.isNull())
        g->uiPrefixValue = prefix ? value : QString();
    writeConfig("isUIHasPrefix", prefix ? QStringLiteral("1") : QStringLiteral("0"));
    writeConfig("uiPrefixValue", prefix ? value : QString());
}

void applyUi(const QString& value) {
    // The comparison ignores case, so a value that differs only in case does not write to the
    // keychain.
    if (value.isEmpty() || value.toUpper() == globe()->ui.get().toUpper())
        return;
    // The keychain goes first and Globe follows only on success, so the running terminal does not
    // use a value that was not stored.
    if (!Tools::keyChainSaveUI(value)) {
        qCWarning(lcCore) << "the keychain refused the page's terminal UI; the stored one stays";
        return;
    }
    globe()->ui = value;
}

void applyUrlAppendOs(const QString& value) {
    // "_bm; _BV" sets both flags. Flags are only ever set here; a list without an item does not
    // clear its flag.
    QString items = value;
    items.remove(QLatin1Char(' '));
    for (const QString& item : items.split(QLatin1Char(';'), Qt::SkipEmptyParts)) {
        if (item.toUpper() == QStringLiteral("_BM"))
            globe()->isComitDeviceName = true;
        else if (item.toUpper() == QStringLiteral("_BV"))
            globe()->isComitDeviceSystem = true;
    }
}

void applyServerAddress(const QString& value) {
    const bool wellFormed = Tools::matchRex(kDottedAddress, value) || Tools::matchRex(kHostName, value);
    // An address equal to the stored one stops here, so isIpChanged is raised only for a different
    // one.
    if (value.isEmpty() || !wellFormed || value == readConfig("TarvoServer_ip"))
        return;
    if (!configTakes("TarvoServer_ip", value))
        return;
    globe()->ip = value;
    globe()->isIpChanged = true;
}

void applyServerPort(const QString& value) {
    bool isFloat = false;
    const double port = value.toDouble(&isFloat);
    // The stored port is compared as text, and an equal one does not raise isPortChanged.
    if (value.isEmpty() || !isFloat || port <= 0 || port >= 65535 || value == readConfig("TarvoServer_port"))
        return;
    if (!configTakes("TarvoServer_port", value))
        return;
    globe()->port = number(value);
    globe()->isPortChanged = true;
}

void applySendRetry(const QString& value) {
    // A text without digits reads as 0 and is refused with the numbers below 1.
    if (value.isEmpty() || number(value) < 1)
        return;
    writeConfig("ConnectRetry_count", value);
    globe()->connectRetry_count = number(value);
}

void applyErrMsg(const QString& value) {
    if (!value.isEmpty())
        MessageFile::getInstance()->writeValueToFile(value);
}

void applyScriptFile(const QString& value) {
    if (value.isEmpty())
        return;
    // The result serves as a test only; the page controller is handed the setting's own text.
    if (!LoadJSFile::scriptFileName(value)) {
        qCWarning(lcCore) << "SCRIPTFILE refused:" << value;
        return;
    }
    callViewController("loadJSFileWithFileName", value);
}

void applyRfidChannel(const QString& value) {
    if (value.isEmpty())
        return;
    // Stored before the controller and the reader are called, because neither call passes the
    // value on.
    globe()->UF2200channel = value;
    callViewController("UF2200RfidChannel");
    runOnMain([] { ReaderSettings::sp1SetSettingParameter(); });
}

void applyRfidConfig(const QString& value) {
    if (value.isEmpty())
        return;
    writeConfig("RfidConfig", value);
    globe()->UF2200Config = value;
    callViewController("UF2200RfidConfig");
    // This reader's configuration runs on a pool thread, away from the main thread, and the
    // fatal-error cover has to be set up from within that thread.
    QThreadPool::globalInstance()->start([] {
        FatalErrorHandler::coverThisThread();
        ReaderSettings::asReaderRfidConfig();
    });
    runOnMain([] { ReaderSettings::sp1SetSettingParameter(); });
}

void applyRfidSearchConfig(const QString& value) {
    // At least eight fields are required; further ones are kept too.
    const QStringList fields = value.split(QLatin1Char(','));
    if (value.isEmpty() || fields.size() < 8)
        return;
    globe()->RfidSearchConfig = QVariantList(fields.begin(), fields.end());
}

void applyGroup(const QString& value) {
    // configTakes stands last because it writes. The number is turned back into text first, so
    // "007" is stored and compared as "7".
    if (!isDigits(value) || number(value) > 9999 || !configTakes("htgroup", QString::number(number(value))))
        return;
    globe()->gi = number(value);
}

void setWhenDigits(Globe::Int& field, const QString& value) {
    if (isDigits(value))
        field = number(value);
}

using Apply = std::function<void(const QString&)>;

// The key is kept as a bare pointer, so it must be a string literal or otherwise outlive the
// table.
std::function<void(const QString&)> configWhenPresent(const char* key) {
    return [key](const QString& value) { storeWhenPresent(key, value); };
}

// Built once, on first use. The keys must be in upper case, since dispatchJOB raises the name
// before it looks it up.
const std::map<QString, Apply>& jobNames() {
    static const std::map<QString, Apply> table{
        {QStringLiteral("GPS_INTERTIME"), applyGpsInterTime},
        {QStringLiteral("GPS_SENDTIME"), applyGpsSendTime},
        {QStringLiteral("ERROR_BATCH_KEY"), applyErrorBatchKey},
        {QStringLiteral("BATCH_PATH"), applyBatchPath},
        {QStringLiteral("GPS_REQUESTURL"), applyGpsRequestUrl},
        {QStringLiteral("GPS_ACCURACY"), applyGpsAccuracy},
        {QStringLiteral("CHECK_NETWORK_TIME"), applyCheckNetworkTime},
        {QStringLiteral("AUTOBATCH"), applyAutoBatch},
        {QStringLiteral("UIPREFIX"), applyUiPrefix},
        {QStringLiteral("_UI"), applyUi},
        {QStringLiteral("PASTEBOARD"),
         [](const QString& v) { globe()->isPasteboardEnable = isDigits(v) && number(v) >= 1; }},
        {QStringLiteral("SCAN_DELAYTIME"), [](const QString& v) { writeConfig("Scan_delayTime", v); }},
        {QStringLiteral("GETCODETYPE"),
         [](const QString& v) { globe()->isGetCodeType = v == QStringLiteral("2"); }},
        {QStringLiteral("DISPLAY_BATTERY"),
         [](const QString& v) {
             // Any value but "1" switches the flag off, and the text is stored as it came, even
             // when empty.
             globe()->isCommitBattery = v == QStringLiteral("1");
             writeConfig("Display_Battery", v);
         }},
        {QStringLiteral("URLAPPEND_OS"), applyUrlAppendOs},
        {QStringLiteral("GETFOCUS"),
         [](const QString& v) {
             // Other values leave the flag as it was.
             if (v == QStringLiteral("2"))
                 globe()->isComitInputParam = true;
         }},
        {QStringLiteral("SERVERADDRESS"), applyServerAddress},
        {QStringLiteral("SERVERPORT"), applyServerPort},
        {QStringLiteral("SEND_RETRY"), applySendRetry},
        {QStringLiteral("ERRMSG"), applyErrMsg},
        {QStringLiteral("ERROR_F1_KEY"), configWhenPresent("Error_F1_key")},
        {QStringLiteral("F2URLSETTING"), configWhenPresent("F2URLSetting")},
        {QStringLiteral("SCRIPTFILE"), applyScriptFile},
        {QStringLiteral("RFID.CHENNEL"), configWhenPresent("RfidChennel")},
        {QStringLiteral("RFID.CONFIG"), applyRfidConfig},
        {QStringLiteral("BTN_GRADIENT_COLOR"), configWhenPresent("Btn_Gradient_Color")},
        {QStringLiteral("COMBO_GRADIENT_COLOR"), configWhenPresent("Combo_Gradient_Color")},
        {QStringLiteral("CAMERAANDKEYBOARDEXIST"),
         [](const QString& v) {
             if (!v.isEmpty())
                 globe()->CameraAndKeyboardExist = number(v);
         }},
        {QStringLiteral("RFID.CHANNEL"), applyRfidChannel},
        {QStringLiteral("RFID.SEARCH_CONFIG"), applyRfidSearchConfig},
        {QStringLiteral("_GI"), applyGroup},
        {QStringLiteral("AUTOPOWEROFF"), [](const QString& v) { setWhenDigits(globe()->autoPowerOff, v); }},
        {QStringLiteral("SCREENOFFTIME"), [](const QString& v) { setWhenDigits(globe()->screenOffTime, v); }},
    };
    return table;
}

// The grid of one layout: cell width and row height for its columns and rows.
void setGrid(double columns, double rows) {
    // Rows share the height below ios7StartPos: a height of 480 with a start of 20 and 23 rows
    // gives 20 per row.
    const double height = globe()->screenHight - globe()->ios7StartPos;
    globe()->bitmap = float(globe()->screenWidth / columns);
    globe()->clospan_height = float(height / rows);
}

void scaleFourLayouts(int given, double rows, double cols) {
    // How many times the first layout's rows and columns each layout has. given, from 1 to 4, says
    // which layout the passed counts describe, and getPlatform has checked it before it serves as
    // an index here.
    static const std::array<double, kLayouts> factor{1.0, 4.0 / 3.0, 8.0 / 5.0, 2.0};
    const double height = globe()->screenHight - globe()->ios7StartPos;
    QVariantList bitmaps, heights;
    for (int i = 0; i < kLayouts; ++i) {
        // With 16 columns given for layout 2, layout 1 scales by 1 / (4/3) = 0.75 to 12 columns
        // and layout 4 by 1.5 to 24.
        const double scale = factor[i] / factor[given - 1];
        bitmaps.append(globe()->screenWidth / (cols * scale));
        heights.append(height / (rows * scale));
    }
    globe()->bitmaps = bitmaps;
    globe()->clospan_heights = heights;
    // Clamped so that the index fits the two lists whatever Globe holds.
    const int layout = std::clamp(globe()->xmlBitmap.load(), 0, kLayouts - 1);
    globe()->bitmap = bitmaps[layout].toFloat();
    globe()->clospan_height = heights[layout].toFloat();
    // Only platform 0 keeps its counts; those of an earlier grid are cleared here.
    globe()->Screen_Info_cols = 0;
    globe()->Screen_Info_rows = 0;
}

} // namespace

// The body reads the member through dispatchJOB; the parameter of the same name is already moved
// from.
Setting::Setting(std::shared_ptr<SettingEntity> entity) : entity(std::move(entity)) {
    dispatchJOB();
}

void Setting::dispatchJOB() {
    // Without an entity or a name there is nothing to look up.
    if (!entity || entity->name.isNull())
        return;
    const auto job = jobNames().find(entity->name.toUpper());
    if (job != jobNames().end())
        job->second(entity->value);
}

void Setting::UIBefore(const SettingEntity& entity, const PageArray& page) {
    // Names outside this chain do nothing. BUTTONFOCUSBGCOLOR is written even when empty, whereas
    // the input colours keep the stored value then.
    const QString name = entity.name.toUpper();
    const QString& value = entity.value;
    if (name == QStringLiteral("FONT_NAME"))
        applyFontName(value);
    else if (name == QStringLiteral("SCREEN_INFO"))
        applyScreenInfo(value, page);
    else if (name == QStringLiteral("SCREEN_ACT"))
        applyScreenAct(value);
    else if (name == QStringLiteral("DELETE_FILE"))
        storeWhenPresent("Delete_File", value);
    else if (name == QStringLiteral("HALFROWMODE") && !value.isEmpty())
        globe()->HalfRowMode = number(value);
    else if (name == QStringLiteral("INPUTFOCUSBGCOLOR"))
        storeWhenPresent("InputFocusBgColor", value);
    else if (name == QStringLiteral("INPUTFOCUSFGCOLOR"))
        storeWhenPresent("InputFocusFgColor", value);
    else if (name == QStringLiteral("BUTTONFOCUSBGCOLOR"))
        writeConfig("ButtonFocusBgColor", value);
}

void Setting::getPlatform(const QString& platform, const QString& bitmap, const QString& rows,
                          const QString& cols) {
    const int p = number(platform);
    const int b = number(bitmap);
    const double r = rows.toDouble();
    const double c = cols.toDouble();
    // Rows and columns divide the screen below, so they must be above zero. The layout number
    // matters to platform 1 alone and is checked only there.
    if (r <= 0 || c <= 0 || (p == 1 && (b < 1 || b > kLayouts)))
        return;
    if (p == 0) {
        setGrid(c, r);
        globe()->Screen_Info_cols = float(c);
        globe()->Screen_Info_rows = float(r);
    } else if (p == 1) {
        scaleFourLayouts(b, r, c);
    } else {
        return;
    }
    // Read after the branches, which have just set the cell height: 24.5 gives a font of 20.5, and
    // a height of 3 would give -1 and is raised to 1.
    const float size = globe()->clospan_height - 4;
    globe()->fontSize = size < 1 ? 1 : size;
}
