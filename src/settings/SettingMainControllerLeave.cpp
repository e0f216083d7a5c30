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
    if (globe->hasMessage && !globe->isGotoContentView && !changed) {
        SettingLeaving::sendStartRequest(true);
    }
    SettingLeaving::fitPageContent();
    settingTable()->endEditing();
}
