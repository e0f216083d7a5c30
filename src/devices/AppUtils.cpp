/*
 * Shows a message over the given widget in an alert whose single OK button has an empty handler.
 */
#include "devices/AppUtils.h"

#include "controls/AlertPanel.h"
#include "core/Tools.h"

void AppUtils::showAlert(const QString& message, QWidget* viewController) {
    auto* alert = new AlertPanel(QString(), message);
    alert->setObjectName(QStringLiteral("LocateAlert"));
    alert->addAction(Tools::getLocalizedString(QStringLiteral("OK")), {});
    alert->present(viewController);
}
