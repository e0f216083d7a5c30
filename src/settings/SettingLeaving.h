#pragma once

#include <QString>

class ProgressOverlay;

// What leaving the main settings screen hands to the running terminal: the GPS timers a changed
// interval needs, the chosen code page, the change test of the server settings, the error dialog
// of a failed request shown again, and the start request of the setting-changed alert's button.
class SettingLeaving {
public:
    SettingLeaving() = delete;

    static constexpr int delayedGpsSendMilliseconds = 100;

    static void restartGpsTimers();
    // Stores the code page the screen shows when it is not the one in use.
    static void storeCodePage(const QString& shown);
    // Whether a stored server setting differs from the one in use; one log line per difference.
    static bool serverSettingsChanged();
    // The error dialog of the request whose failure opened the settings comes back over the page,
    // once the page shows again; nothing after a server message.
    static void showFailureAgain();
    // The start request to the address and port in use, under a new "Loading" overlay.
    static void sendStartRequest();
    // The page's content size for what now shows over it.
    static void fitPageContent();

private:
    static void restartUpdateTimer();
    static void restartSendTimer();
};
