// ViewController: the doors to the settings and About screens.
#include "pagerunner/ViewController.h"

#include "controls/BaseNavigationController.h"
#include "controls/ComboboxTableView.h"
#include "core/Globe.h"
#include "core/Logging.h"
#include "core/NotificationCenter.h"
#include "settings/AboutViewController.h"
#include "settings/SettingMainController.h"

namespace {

// The dialog page stands on the main page, so both push onto the main stack.
void push(ViewController* controller, QWidget* screen) {
    // Takes over the screen: the callers keep no pointer to it, so it must be deleted here when
    // there is no stack to push it on.
    BaseNavigationController* navigation = ComboboxTableView::navigationControllerOf(controller);
    if (!navigation) {
        qCWarning(lcSettings) << "no navigation stack to show" << screen->objectName();
        delete screen;
        return;
    }
    navigation->pushViewController(screen, false);
}

} // namespace

void ViewController::holdSplashForScreen() {
    // Does nothing unless a splash is up and no file download is flagged.
    if (!hasSplash || hasFileDownload)
        return;
    stopSplashTimers();
    const QString downloaded = Globe::getInstall()->ALL_FILE_DOWNLOADED_SPLASH;
    NotificationCenter& center = NotificationCenter::defaultCenter();
    // Removed before it is added, so that opening several screens during one splash does not pile
    // up registrations and run splashDelay more than once for a notification.
    center.removeObserver(this, downloaded);
    center.addObserver(this, downloaded, onMainThread(&ViewController::splashDelay));
}

void ViewController::menuSetting() {
    // The splash is held before the push, so its timers are already stopped when the new screen
    // appears.
    holdSplashForScreen();
    push(this, new SettingMainController);
}

void ViewController::aboutButton() {
    holdSplashForScreen();
    const Globe* globe = Globe::getInstall();
    // Either flag alone selects AboutViewController1.
    const bool tall = globe->isIOS7 || globe->isIphone5;
    push(this, new AboutViewController(tall ? QStringLiteral("AboutViewController1")
                                            : QStringLiteral("AboutViewController")));
}

void ViewController::hideNavigationBar() {
    // Without a navigation stack there is no bar to hide, and the call does nothing.
    if (BaseNavigationController* navigation = ComboboxTableView::navigationControllerOf(this))
        navigation->setNavigationBarHidden(true);
}
