#include "controls/DelayDialog.h"

// A dialog already over the window asks for a tap that the wait itself may hang on (the record
// dialog's "Send next"): the notice goes beneath it, not over it.
void DelayDialog::presentBeneathAlerts(QWidget* host) {
    present(host);
    const QWidget* window = parentWidget();
    if (!window)
        return;
    for (QObject* child : window->children()) {
        auto* alert = qobject_cast<AlertPanel*>(child);
        if (alert && alert != this && alert->isVisible()) {
            stackUnder(alert);
            return;
        }
    }
}
