/*
 * Flags the configuration as changed, resizes the page view and sends the start request.
 */
#include "settings/SettingChangedAlertDelegate.h"

#include "controls/ScrollView.h"
#include "core/Globe.h"
#include "settings/SettingLeaving.h"

void SettingChangedAlertDelegate::clickedButton() {
    Globe* globe = Globe::getInstall();
    globe->isGotoContentView = false;
    globe->isConfigChanged = true;
    // With no scroll view as content view the resizing is skipped, and the request still goes out.
    if (auto* page = qobject_cast<ScrollView*>(globe->contentView.get())) {
        page->setGeometry(0, qRound(globe->ios7StartPos.load()), globe->screenWidth, globe->screenHight);
        page->setContentSize(QSizeF(page->width(), globe->highestUI));
    }
    SettingLeaving::sendStartRequest();
}
