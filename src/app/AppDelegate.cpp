#include "app/AppDelegate.h"

#include "controls/BaseNavigationController.h"
#include "controls/BaseViewController.h"
#include "controls/MapPackage.h"
#include "core/FatalErrorHandler.h"
#include "core/FileWriter.h"
#include "core/Globe.h"
#include "core/LaunchParams.h"
#include "core/Logging.h"
#include "core/MainThread.h"
#include "core/MessageFile.h"
#include "core/OldFileDeletion.h"
#include "core/RWFile.h"
#include "core/ScreenLayout.h"
#include "core/TerminalCommandLine.h"
#include "core/Tools.h"
#include "core/UserActivity.h"
#include "devices/StartupDevices.h"
#include "devices/UFXXXXBlueToothService.h"
#include "input/CameraReaderTorch.h"
#include "pagelink/BatchRstService.h"
#include "pagerunner/MainPageController.h"
#include "platform/CrashReporter.h"
#include "platform/OnScreenKeyboard.h"
#include "settings/SettingStore.h"

#include <QApplication>
#include <QMainWindow>
#include <QPointer>
#include <QResizeEvent>
#include <QScreen>
#include <QSettings>
#include <QTimer>

namespace {

constexpr int statusBarOffset = 20;

AppDelegate* sharedDelegate = nullptr;

QString configText(const char* key) {
    return RWFile::getInstance()->readSiglePropertiesFromFile(QString::fromLatin1(key)).toString();
}

int directionOf(int orientation) {
    switch (orientation) {
    case AppDelegate::orientationLandscapeLeft:
        return 1;
    case AppDelegate::orientationLandscapeRight:
        return 2;
    default:
        return 0;
    }
}

int orientationOf(const QSize& size) {
    return size.width() > size.height() ? AppDelegate::orientationLandscapeLeft
                                        : AppDelegate::orientationPortrait;
}

// The terminal's own files, as an older start may have left them: readable by others, and with the
// temporary of a whole-file write that a kill cut short beside them.
void tidyOwnFiles() {
    const std::optional<QString> ownFiles[] = {
        RWFile::configPath(), MessageFile::getFileName(),
        RWFile::pathOf(QStringLiteral("gps.data"), QStringLiteral("GPS")),
        RWFile::pathOf(QStringLiteral("batch.rst"), QStringLiteral("Batchs")), QSettings().fileName()};
    for (const std::optional<QString>& path : ownFiles) {
        if (!path)
            continue;
        FileWriter::makePrivate(*path);
        FileWriter::removeStaleTemporaries(*path);
    }
}

// A link's value is used once stored: one the disk refused would be gone at the next start, and the
// settings screens would show another. The operator is told by the notice.
bool storeLaunchSetting(const char* key, const QString& value, const char* notice) {
    if (!SettingStore::write(QString::fromLatin1(key), value, notice))
        return false;
    qCInfo(lcCore) << "launch URL sets" << key << "to" << value;
    return true;
}

} // namespace

AppDelegate::AppDelegate() {
    sharedDelegate = this;
}

AppDelegate::~AppDelegate() {
    if (sharedDelegate == this)
        sharedDelegate = nullptr;
}

AppDelegate* AppDelegate::instance() {
    return sharedDelegate;
}

bool AppDelegate::application(QApplication* application, const TerminalOptions& launchOptions) {
    prepareLaunch(launchOptions);
    buildWindow();
    readTerminalState();
    connect(application, &QGuiApplication::applicationStateChanged, this,
            &AppDelegate::onApplicationStateChanged);
    connect(application, &QCoreApplication::aboutToQuit, this, &AppDelegate::applicationWillTerminate);
    showWindow();
    window_->activateWindow();
    return true;
}

void AppDelegate::prepareLaunch(const TerminalOptions& launchOptions) {
    FileWriter::keepNewFilesPrivate();
    Globe* globe = Globe::getInstall();
    chooseWindowSize(launchOptions.windowSize);
    globe->UIDirection = directionOf(orientationOf(windowSize_));
    // Read before seeding: on a first start there is no rule yet.
    const QString rule = configText("Delete_File");
    if (!rule.isEmpty() && rule != QLatin1String("#invalied"))
        automaticallyDeleteImages(rule);
    globe->act_Array = QVariantList{0, 0, 0, 0};
    // Seeded before the crash reporter and the launch URL need the store, so that on the very first
    // start the reporter finds its identifier and a launch URL's values are kept.
    RWFile::getInstance()->copyFile();
    CrashReporter::start(configText("crash_reporter_id"));
    if (launchOptions.launchUrl)
        setParamsFromUrlScheme(*launchOptions.launchUrl);
    FatalErrorHandler::install();
}

void AppDelegate::buildWindow() {
    Globe* globe = Globe::getInstall();
    createWindow();
    if (QSettings().value(QStringLiteral("BluetoothSwitch")).toBool())
        linkBluetoothDevice();
    StartupDevices::connectSP1Sled();
    globe->systemStatusBarHight = 0;
    globe->window = QPointer<QWidget>(window_.get());
    readScreen();
    readDevice();
    MapPackage::provideAPIKey(configText("map_api_key"));
    MapPackage::provideServers(configText("map_tile_url"), configText("map_tile_attribution"),
                               configText("map_geocoder_url"));
}

void AppDelegate::readTerminalState() {
    Globe* globe = Globe::getInstall();
    for (const char* folder : {"Download", "GPS", "Batchs"})
        RWFile::getInstance()->createDir(QString::fromLatin1(folder));
    globe->platFrom = Tools::platformString();
    if (const auto iphone5 = isIphone5Model(globe->platFrom))
        globe->isIphone5 = *iphone5;
    if (globe->ui.get().isEmpty())
        globe->ui = Tools::getUUIDFromKeyChain();
    globe->isSIFirstRun = configText("isSIFirstRun") == QLatin1String("0");
    settingControl();
    readConfiguration();
    tidyOwnFiles();
    MessageFile::getInstance()->readMessageFile();
    if (globe->isAutoSentGps) {
        StartupDevices::startSendGpsTimer();
        globe->isStartedSendGPS = true;
    }
    readLayout();
    registerDefaultsFromSettingsBundle();
}

bool AppDelegate::applicationHandleOpenURL(QApplication* /*application*/, const QString& url) {
    if (url.isEmpty())
        return false;
    // The operator of the running terminal learns that the link handed to it was not kept.
    setParamsFromUrlScheme(url, "link_not_kept");
    return true;
}

void AppDelegate::bringWindowToFront() {
    if (!window_)
        return;
    window_->setWindowState((window_->windowState() & ~Qt::WindowMinimized) | Qt::WindowActive);
    window_->show();
    window_->raise();
    window_->activateWindow();
}

int AppDelegate::application(QApplication* /*application*/, QWidget* /*window*/) const {
    return allowAcrolls_ ? InterfaceOrientationMask::landscapeRight
                         : InterfaceOrientationMask::allButUpsideDown;
}

void AppDelegate::setParamsFromUrlScheme(const QString& url, const char* notice) {
    const LaunchParams params = LaunchParams::parse(url);
    Globe* globe = Globe::getInstall();
    if (params.ip && storeLaunchSetting("TarvoServer_ip", *params.ip, notice))
        globe->ip = *params.ip;
    if (params.port && storeLaunchSetting("TarvoServer_port", QString::number(*params.port), notice))
        globe->port = *params.port;
    if (params.group && storeLaunchSetting("htgroup", QString::number(*params.group), notice))
        globe->gi = *params.group;
    if (params.ui) {
        if (Tools::keyChainSaveUI(*params.ui)) {
            globe->ui = *params.ui;
            qCInfo(lcCore) << "launch URL sets the terminal UI";
        } else {
            qCWarning(lcCore) << "the keychain refused the launch URL's terminal UI; the stored one stays";
        }
    }
    if (params.code && storeLaunchSetting("content_code", params.code->toUpper(), notice))
        applyCodePage(*params.code);
}

void AppDelegate::applicationWillResignActive() {
    Globe::getInstall()->isApplicationBackground = true;
}

// Linux keeps running a program in the background, so the task only marks the time until the
// first step on a worker thread has come back to the main thread.
void AppDelegate::applicationDidEnterBackground() {
    bgTask_ = ++lastBackgroundTask_;
    runOffMain(
        this, [] {}, [this] { bgTask_ = invalidBackgroundTask; });
}

void AppDelegate::applicationDidBecomeActive() {
    CameraReaderTorch::switchOff();
    UserActivity::note();
}

void AppDelegate::applicationWillTerminate() {
    BatchRstService::getInstall()->writeHeldRemovals();
    RWFile::getInstance()->storeHeldConfiguration();
}

void AppDelegate::onDeviceOrientationDidChange(int orientation) {
    Globe* globe = Globe::getInstall();
    const QVariantList act = globe->act_Array;
    if (act.isEmpty() || act.first().toInt() == 0 || globe->MandatoryHorizontal)
        return;
    if (orientation == orientationPortrait || orientation == orientationLandscapeLeft ||
        orientation == orientationLandscapeRight)
        globe->UIDirection = directionOf(orientation);
}

void AppDelegate::automaticallyDeleteImages(const QString& rule) {
    OldFileDeletion(QDate::currentDate()).automaticallyDeleteImages(rule);
}

void AppDelegate::linkBluetoothDevice() {
    const QSettings defaults;
    const QString type = defaults.value(QStringLiteral("BluetoothType")).toString();
    if (!UFXXXXBlueToothService::isTecModel(type)) {
        Globe::getInstall()->universalScanner = false;
        StartupDevices::automaticBluetoothConnection();
        return;
    }
    const QString serial = defaults.value(QStringLiteral("BluetoothSerialNumber")).toString();
    runOffMain(
        this,
        [type] {
            StartupDevices::openTecReader(type);
            return StartupDevices::tecBluetoothList();
        },
        [this, serial](QStringList paired) {
            // The reader library needs a moment after opening before it connects.
            QTimer::singleShot(std::chrono::seconds(1), this,
                               [serial, paired] { linkPairedReader(serial, paired); });
        });
}

void AppDelegate::linkPairedReader(const QString& serial, QStringList paired) {
    for (QString& entry : paired)
        entry = entry.left(12);
    if (paired.contains(serial)) {
        StartupDevices::connectTecReader(serial);
        return;
    }
    qCWarning(lcCore).noquote() << QStringLiteral(
                                       "the linked reader %1 is not among the listed readers (%2); it is "
                                       "forgotten and BluetoothSwitch is switched off")
                                       .arg(serial, paired.join(QStringLiteral(", ")));
    StartupDevices::clearTecDeviceInfo();
}

QMainWindow* AppDelegate::window() const {
    return window_.get();
}

BaseNavigationController* AppDelegate::navi() const {
    return navi_;
}

bool AppDelegate::allowAcrolls() const {
    return allowAcrolls_;
}

void AppDelegate::setAllowAcrolls(bool allow) {
    allowAcrolls_ = allow;
}

quint64 AppDelegate::bgTask() const {
    return bgTask_;
}

bool AppDelegate::eventFilter(QObject* watched, QEvent* event) {
    if (watched == window_.get() && event->type() == QEvent::Resize) {
        const auto* resize = static_cast<QResizeEvent*>(event);
        onWindowResized(resize->size(), resize->oldSize());
    }
    return QObject::eventFilter(watched, event);
}

void AppDelegate::createWindow() {
    window_ = std::make_unique<QMainWindow>();
    window_->setWindowTitle(QStringLiteral("Tarvo"));
    window_->resize(windowSize_);
    navi_ = new BaseNavigationController(makeMainPageController());
    window_->setCentralWidget(navi_);
    window_->installEventFilter(this);
    OnScreenKeyboard::instance().attach(window_.get());
}

// The window is the screen: the available area of the screen it opens on (all of it where no window
// manager takes a part), unless the command line asks for a size.
void AppDelegate::chooseWindowSize(const std::optional<QSize>& asked) {
    windowSizeAsked_ = asked.has_value();
    if (asked) {
        windowSize_ = *asked;
        return;
    }
    const QScreen* screen = QGuiApplication::primaryScreen();
    windowSize_ = screen ? screen->availableGeometry().size() : QSize(ScreenLayout::phoneWidth, 667);
}

void AppDelegate::showWindow() {
    if (windowSizeAsked_) {
        window_->show();
        return;
    }
    if (QScreen* screen = QGuiApplication::primaryScreen()) {
        window_->move(screen->availableGeometry().topLeft());
        // A screen turned or resized takes the window with it, also where no window manager does.
        connect(screen, &QScreen::availableGeometryChanged, window_.get(),
                [window = window_.get()](const QRect& area) { window->setGeometry(area); });
    }
    window_->showMaximized();
}

void AppDelegate::readScreen() {
    Globe* globe = Globe::getInstall();
    globe->screenWidth = window_->width();
    globe->screenHight = window_->height();
    const int major = Tools::getOSSystemVersion().split(QLatin1Char('.')).first().toInt();
    if (major >= 7) {
        globe->isIOS7 = true;
        globe->ios7StartPos = statusBarOffset;
    }
    globe->sysOS = static_cast<float>(major);
}

// A size change of the window is one of the device's screen: a window turned wider than tall is
// the device turned to landscape. The screen on top lays itself out for the new size.
void AppDelegate::onWindowResized(const QSize& size, const QSize& oldSize) {
    if (!oldSize.isValid() || size == oldSize)
        return;
    // The keyboard is the one of the window's new size, as the panel shows it.
    Globe::getInstall()->mDefaultKeyBoardHeight = ScreenLayout::defaultKeyboardHeight(size);
    const int orientation = orientationOf(size);
    if (orientation != orientationOf(oldSize))
        onDeviceOrientationDidChange(orientation);
    QWidget* top = navi_ ? navi_->topViewController() : nullptr;
    for (QWidget* below : navi_ ? navi_->viewControllers() : QList<QWidget*>())
        if (auto* screen = qobject_cast<BaseViewController*>(below); screen && below != top)
            screen->screenChangedBelow();
    if (auto* screen = qobject_cast<BaseViewController*>(top)) {
        screen->viewWillTransitionToSize(size);
        return;
    }
    // The screens below take the size when they show again.
    Globe* globe = Globe::getInstall();
    globe->screenWidth = size.width();
    globe->screenHight = size.height();
}

void AppDelegate::onApplicationStateChanged(Qt::ApplicationState state) {
    switch (state) {
    case Qt::ApplicationActive:
        applicationDidBecomeActive();
        break;
    case Qt::ApplicationInactive:
        applicationWillResignActive();
        break;
    case Qt::ApplicationHidden:
    case Qt::ApplicationSuspended:
        applicationWillResignActive();
        applicationDidEnterBackground();
        break;
    }
}
