#pragma once

#include "pagerunner/SettingsLink.h"

// The settings gesture and the changed-settings answer for the page controllers.
class PageSettingsLink final : public SettingsLink {
public:
    void watchPage(ViewController& page, QWidget* scrollView) override;
    QObject* answerSettingChanged(AlertPanel& alert, const QString& buttonTitle) override;
};
