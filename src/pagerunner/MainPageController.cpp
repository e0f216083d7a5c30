#include "pagerunner/MainPageController.h"

#include "core/Logging.h"

#include <QWidget>

QWidget* makeMainPageController() {
    qCInfo(lcPageRunner) << "no main page controller yet: the window starts empty";
    auto* placeholder = new QWidget;
    placeholder->setObjectName(QStringLiteral("ViewController"));
    return placeholder;
}
