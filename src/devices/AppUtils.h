#pragma once

#include <QString>

class QWidget;

// The tag-locating screen's one-button message alert.
class AppUtils {
public:
    // An alert without a title whose only button, "OK" in the device language, closes it.
    static void showAlert(const QString& message, QWidget* viewController);
};
