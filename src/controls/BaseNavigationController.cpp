#include "controls/BaseNavigationController.h"

#include "core/Logging.h"

BaseNavigationController::BaseNavigationController(QWidget* rootViewController, QWidget* parent)
    : QStackedWidget(parent) {
    setObjectName(QStringLiteral("BaseNavigationController"));
    if (rootViewController)
        addWidget(rootViewController);
}

void BaseNavigationController::pushViewController(QWidget* viewController, bool /*animated*/) {
    if (!viewController || indexOf(viewController) >= 0)
        return;
    setCurrentIndex(addWidget(viewController));
    qCDebug(lcControls) << "pushed" << viewController->objectName() << "depth" << count();
}

bool BaseNavigationController::popViewControllerAnimated(bool /*animated*/) {
    if (count() <= 1)
        return false;
    QWidget* top = widget(count() - 1);
    removeWidget(top);
    top->deleteLater();
    setCurrentIndex(count() - 1);
    qCDebug(lcControls) << "popped" << top->objectName() << "depth" << count();
    return true;
}

QWidget* BaseNavigationController::topViewController() const {
    return count() > 0 ? widget(count() - 1) : nullptr;
}

QWidget* BaseNavigationController::visibleViewController() const {
    return topViewController();
}

QList<QWidget*> BaseNavigationController::viewControllers() const {
    QList<QWidget*> screens;
    for (int i = 0; i < count(); ++i)
        screens.append(widget(i));
    return screens;
}

bool BaseNavigationController::shouldAutorotate() const {
    const auto* rule = dynamic_cast<const ScreenRotation*>(topViewController());
    return rule ? rule->shouldAutorotate() : true;
}

int BaseNavigationController::supportedInterfaceOrientations() const {
    const auto* rule = dynamic_cast<const ScreenRotation*>(topViewController());
    return rule ? rule->supportedInterfaceOrientations() : InterfaceOrientationMask::allButUpsideDown;
}
