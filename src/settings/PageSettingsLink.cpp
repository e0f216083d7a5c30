/*
 * Ties a page controller to the settings code by a gesture and an alert button.
 */
#include "settings/PageSettingsLink.h"

#include "controls/AlertPanel.h"
#include "pagerunner/ViewController.h"
#include "settings/SettingChangedAlertDelegate.h"
#include "settings/SettingGestureRecognizer.h"

void PageSettingsLink::watchPage(ViewController& page, QWidget* scrollView) {
    // One recognizer per page: a second call finds it and only sets the view and page again.
    auto* gesture = page.findChild<SettingGestureRecognizer*>(QString(), Qt::FindDirectChildrenOnly);
    if (!gesture) {
        gesture = new SettingGestureRecognizer(&page);
        gesture->load();
    }
    gesture->setRequestView(scrollView);
    gesture->setMainViewController(&page);
}

QObject* PageSettingsLink::answerSettingChanged(AlertPanel& alert, const QString& buttonTitle) {
    // The alert is the delegate's parent, so the delegate lives as long as the alert.
    auto* answer = new SettingChangedAlertDelegate(&alert);
    alert.addAction(buttonTitle, [answer] { answer->clickedButton(); });
    return answer;
}
