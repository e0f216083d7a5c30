#pragma once

#include <QString>

class ProgressOverlay;

// What leaving the main settings screen hands to the running terminal: the GPS timers a changed
// interval needs, the chosen code page, the change test of the server settings and the start
// request sent again. The setting-changed alert's button shares the restart of the server link.
class SettingLeaving {
public:
    SettingLeaving() = delete;

    static constexpr int delayedGpsSendMilliseconds = 100;

    static void restartGpsTimers();
    // Stores the code page the screen shows when it is not the one in use.
    static void storeCodePage(const QString& shown);
    // Whether a stored server setting differs from the one in use; one log line per difference.
    static bool serverSettingsChanged();
    // The start request to the address and port in use, under a new "Loading" overlay; from the
    // settings screen it counts as the first request while no page has answered yet.
    static void sendStartRequest(bool fromSetting);
    // The page's content size for what now shows over it.
    static void fitPageContent();

private:
    static void restartUpdateTimer();
    static void restartSendTimer();
};
