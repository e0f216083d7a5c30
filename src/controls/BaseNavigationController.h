#pragma once

#include "controls/ScreenRotation.h"

#include <QList>
#include <QPointer>
#include <QStackedWidget>

class NavigationBar;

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

    // The navigation bar over the screens; hidden until a screen asks for it.
    NavigationBar* navigationBar() const { return bar_; }
    bool isNavigationBarHidden() const;
    void setNavigationBarHidden(bool hidden);
    // Pops the screens above position `index` (0 is the root); false when there are none.
    bool popToViewController(int index, bool animated);
    // The first screen of the stack of that class, or nothing.
    QWidget* viewControllerOfClass(const char* className) const;

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    // The bar shows what the screen on top asks for.
    void showTopItem();

    NavigationBar* bar_ = nullptr;
    QPointer<QObject> shownItem_;
};
