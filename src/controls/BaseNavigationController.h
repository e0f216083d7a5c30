#pragma once

#include "controls/ScreenRotation.h"

#include <QList>
#include <QStackedWidget>

// The application's stack of full screens: the main page controller at the root, settings screens
// and option lists pushed over it. Rotation follows the screen on top.
class BaseNavigationController : public QStackedWidget, public ScreenRotation {
    Q_OBJECT
public:
    explicit BaseNavigationController(QWidget* rootViewController, QWidget* parent = nullptr);

    // The stack switches at once; there is no slide animation.
    void pushViewController(QWidget* viewController, bool animated);
    // Removes and releases the top screen; the root stays. Answers whether a screen was popped.
    bool popViewControllerAnimated(bool animated);

    QWidget* topViewController() const;
    QWidget* visibleViewController() const;
    QList<QWidget*> viewControllers() const;

    bool shouldAutorotate() const override;
    int supportedInterfaceOrientations() const override;
};
