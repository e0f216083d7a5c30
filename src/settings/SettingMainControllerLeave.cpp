// SettingMainController: what leaving the screen hands to the running terminal.
#include "settings/SettingMainController.h"

#include "controls/GroupedTable.h"
#include "core/Globe.h"
#include "settings/SettingLeaving.h"

#include <QLabel>

// Runs on every disappearance, also when a screen is pushed over this one.
void SettingMainController::viewWillDisappear(bool animated) {
    SettingScreen::viewWillDisappear(animated);
    Globe* globe = Globe::getInstall();
    SettingLeaving::restartGpsTimers();
    if (mCodeValueLabel)
        SettingLeaving::storeCodePage(mCodeValueLabel->text());
    const bool changed = SettingLeaving::serverSettingsChanged();
    // Opened from an error or message dialog and left with the server settings as they were: the
    // page stays as it is, with what was typed on it. A change brings the page's alert instead.
    if (globe->hasMessage && !globe->isGotoContentView && !changed)
        SettingLeaving::showFailureAgain();
    SettingLeaving::fitPageContent();
    settingTable()->endEditing();
}
