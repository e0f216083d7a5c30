#pragma once

#include <QObject>

// The answer to the alert that the server settings changed while a settings screen was open: the
// server link takes the new address and port, and the page is asked for again from it.
class SettingChangedAlertDelegate : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;

    void clickedButton();
};
