#pragma once

#include "core/AlertCaller.h"

#include <QString>

class AlertPanel;
class QWidget;

// The common error dialog: its kind fixes the buttons, and each button posts a notification for
// the page controller in charge or the batch sending screen instead of acting itself.
class ErrorDialog {
public:
    // The dialog of kinds 0 to 4, not yet shown, in the host's window when there is one; nullptr for
    // any other kind.
    static AlertPanel* make(const QString& title, const QString& message, int kind, AlertCaller caller,
                            QWidget* host = nullptr);
    // Makes the dialog and presents it over the host's window; nullptr when nothing is shown.
    static AlertPanel* show(const QString& title, const QString& message, int kind, AlertCaller caller,
                            QWidget* host);
};
