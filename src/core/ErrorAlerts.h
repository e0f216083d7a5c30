#pragma once

#include <QString>

enum class AlertCaller : int;
class QWidget;

// The common error dialog as Globe::showAlertDialog reaches it; the dialog lives with the alerts in
// controls/.
class ErrorAlerts {
public:
    virtual ~ErrorAlerts() = default;
    virtual void show(const QString& title, const QString& message, int kind, AlertCaller caller,
                      QWidget* host) = 0;
};
