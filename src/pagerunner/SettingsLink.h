#pragma once

class AlertPanel;
class QObject;
class QString;
class QWidget;
class ViewController;

// What the page controller asks of the settings screens (settings/), installed by app/
// (core/Seam.h).
class SettingsLink {
public:
    virtual ~SettingsLink() = default;

    // The drawn settings gesture and the page's touch filter watch the page's scroll view; the
    // controller's recognizer is made, as its child, on the first call.
    virtual void watchPage(ViewController& page, QWidget* scrollView) = 0;
    // Adds the button that takes the changed server settings to the alert saying they changed, and
    // answers the object that acts on it, owned by the alert.
    virtual QObject* answerSettingChanged(AlertPanel& alert, const QString& buttonTitle) = 0;
};
