#pragma once

#include <QObject>
#include <QSize>
#include <QString>
#include <QStringList>

#include <memory>
#include <optional>

class BaseNavigationController;
class QApplication;
struct TerminalOptions;
class QMainWindow;
class QWidget;

// Brings the terminal up in its fixed order and answers the application's lifecycle: going to
// the background and back, size changes of the window (the device's screen; turned wider than tall
// it is in landscape) and launch URLs.
class AppDelegate : public QObject {
    Q_OBJECT
public:
    // Device orientations as the rotation handler receives them.
    enum DeviceOrientation {
        orientationUnknown = 0,
        orientationPortrait = 1,
        orientationPortraitUpsideDown = 2,
        orientationLandscapeLeft = 3,
        orientationLandscapeRight = 4,
    };
    static constexpr quint64 invalidBackgroundTask = 0;

    AppDelegate();
    ~AppDelegate() override;

    // The application's delegate; nothing before one is made.
    static AppDelegate* instance();

    // The launch: every start-up step in order, with the opening URL and the window size of the
    // command line. Answers true.
    bool application(QApplication* application, const TerminalOptions& launchOptions);
    // A URL opened while the terminal runs: its server parameters are applied. False without one.
    // Named apart from the launch, whose options are often given in braces.
    bool applicationHandleOpenURL(QApplication* application, const QString& url);
    // The window comes up over the others and takes the input.
    void bringWindowToFront();
    // The interface orientations the window may take.
    int application(QApplication* application, QWidget* window) const;
    // A value the disk refuses is not used; the operator is told by the notice of the string key.
    void setParamsFromUrlScheme(const QString& url, const char* notice = "setting_store_failed");

    void applicationWillResignActive();
    void applicationDidEnterBackground();
    void applicationDidBecomeActive();
    // The application is about to quit: what a full disk held back is written, if there is room.
    void applicationWillTerminate();

    void onDeviceOrientationDidChange(int orientation);
    static void automaticallyDeleteImages(const QString& rule);
    void linkBluetoothDevice();
    static void settingControl();
    static void registerDefaultsFromSettingsBundle();

    // The iPhone 5 class of a model name; nothing where the name leaves the flag as it is.
    static std::optional<bool> isIphone5Model(const QString& name);
    // Globe.code, Globe.commication_language and Globe.cp for a code page name.
    static void applyCodePage(const QString& code);

    QMainWindow* window() const;
    BaseNavigationController* navi() const;
    bool allowAcrolls() const;
    void setAllowAcrolls(bool allow);
    quint64 bgTask() const;

    // The server address, port, group, time-outs and code page from config.plist; true when any
    // of them changed.
    static bool readServerSettings();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // Links the configured reader when it is among the paired ones, else forgets it.
    static void linkPairedReader(const QString& serial, QStringList paired);
    // The launch in three runs of steps: before the window, the window, the terminal's state.
    void prepareLaunch(const TerminalOptions& launchOptions);
    void chooseWindowSize(const std::optional<QSize>& asked);
    void showWindow();
    void buildWindow();
    static void readTerminalState();
    void createWindow();
    void readScreen();
    static void readDevice();
    static void readConfiguration();
    static void readLayout();
    void onApplicationStateChanged(Qt::ApplicationState state);
    void onWindowResized(const QSize& size, const QSize& oldSize);

    std::unique_ptr<QMainWindow> window_;
    BaseNavigationController* navi_ = nullptr;
    quint64 bgTask_ = invalidBackgroundTask;
    quint64 lastBackgroundTask_ = invalidBackgroundTask;
    bool allowAcrolls_ = false;
    QSize windowSize_;
    bool windowSizeAsked_ = false;
};
