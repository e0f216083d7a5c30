/*
 * Keeps full screens in a stack whose last widget is the top one, with a navigation bar laid over
 * them. Pushing and popping change the current widget, and that signal makes showTopItem() load
 * the bar from the new screen's item. While a screen is on top, changes to its item refresh the
 * bar too. Rotation questions are passed on to the top screen.
 */
#include "controls/BaseNavigationController.h"

#include "controls/NavigationBar.h"
#include "controls/NavigationItem.h"
#include "core/Logging.h"

#include <QResizeEvent>

BaseNavigationController::BaseNavigationController(QWidget* rootViewController, QWidget* parent)
    : QStackedWidget(parent) {
    setObjectName(QStringLiteral("BaseNavigationController"));
    if (rootViewController)
        addWidget(rootViewController);
    // The bar is a plain child and not a page of the stack, so count() and the indexes cover
    // screens alone.
    bar_ = new NavigationBar(this);
    bar_->hide();
    // Connected after the root is added, so the root does not fill the bar here;
    // setNavigationBarHidden(false) does.
    connect(this, &QStackedWidget::currentChanged, this, &BaseNavigationController::showTopItem);
}

void BaseNavigationController::pushViewController(QWidget* viewController, bool /*animated*/) {
    // Null and a screen already in the stack are ignored, so a screen never stands in it twice.
    if (!viewController || indexOf(viewController) >= 0)
        return;
    setCurrentIndex(addWidget(viewController));
    qCDebug(lcControls) << "pushed" << viewController->objectName() << "depth" << count();
}

bool BaseNavigationController::popViewControllerAnimated(bool /*animated*/) {
    if (count() <= 1)
        return false;
    QWidget* top = widget(count() - 1);
    // The leaving screen disappears before the one below appears.
    if (top == currentWidget())
        top->hide();
    // Removing a page does not delete it. The deletion is deferred, so a screen may pop itself
    // from its own handler, and its name can still be logged below.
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
    // The cast gives null for an empty stack or a screen without rotation rules, and the default
    // answer then applies.
    const auto* rule = dynamic_cast<const ScreenRotation*>(topViewController());
    return rule ? rule->shouldAutorotate() : true;
}

int BaseNavigationController::supportedInterfaceOrientations() const {
    const auto* rule = dynamic_cast<const ScreenRotation*>(topViewController());
    return rule ? rule->supportedInterfaceOrientations() : InterfaceOrientationMask::allButUpsideDown;
}

bool BaseNavigationController::isNavigationBarHidden() const {
    return bar_->isHidden();
}

void BaseNavigationController::setNavigationBarHidden(bool hidden) {
    bar_->setGeometry(0, 0, width(), NavigationBar::bottom);
    bar_->setVisible(!hidden);
    if (!hidden) {
        bar_->raise();
        showTopItem();
    }
}

bool BaseNavigationController::popToViewController(int index, bool animated) {
    bool popped = false;
    // With four screens and index 1, two are popped and positions 0 and 1 stay. A negative index
    // counts as 0, so the root is kept.
    while (count() - 1 > std::max(index, 0) && popViewControllerAnimated(animated))
        popped = true;
    return popped;
}

// Searches from the root up. Base classes match too, and the name is the one in Qt's meta-object,
// so a class without Q_OBJECT is not found by its own name.
QWidget* BaseNavigationController::viewControllerOfClass(const char* className) const {
    for (QWidget* screen : viewControllers())
        if (screen->inherits(className))
            return screen;
    return nullptr;
}

void BaseNavigationController::resizeEvent(QResizeEvent* event) {
    QStackedWidget::resizeEvent(event);
    bar_->setGeometry(0, 0, event->size().width(), NavigationBar::bottom);
}

void BaseNavigationController::showTopItem() {
    QWidget* top = currentWidget();
    // Drops the previous item's connections, so that a covered screen cannot refresh the bar and
    // repeated calls do not connect twice. The guarded pointer is null if that item has been
    // deleted.
    if (shownItem_)
        disconnect(shownItem_, nullptr, this, nullptr);
    NavigationItem* item = top ? NavigationItem::of(top) : nullptr;
    shownItem_ = item;
    if (item)
        connect(item, &NavigationItem::changed, this, &BaseNavigationController::showTopItem);
    std::function<void()> back;
    // The root gets an empty function, as there is nothing to go back to. The guarded pointer lets
    // the bar hold the function without relying on this object still being there.
    if (count() > 1)
        back = [self = QPointer<BaseNavigationController>(this)] {
            if (self)
                self->popViewControllerAnimated(true);
        };
    bar_->showItem(item, std::move(back));
    // A newly pushed screen becomes a child after the bar and would otherwise cover it.
    bar_->raise();
}
