/*
 * Holds what one screen shows in the navigation bar, as a direct child of that screen, and emits
 * changed() once a setter has stored its values. The right item is either a titled action or a
 * view, so both right setters delete the view held before.
 */
#include "controls/NavigationItem.h"

#include <QWidget>

NavigationItem* NavigationItem::of(QWidget* screen) {
    if (auto* item = screen->findChild<NavigationItem*>(QString(), Qt::FindDirectChildrenOnly))
        return item;
    return new NavigationItem(screen);
}

NavigationItem::~NavigationItem() {
    // The view may sit in the navigation bar, outside the screen that owns this item.
    delete rightView_.data();
}

void NavigationItem::setTitle(const QString& title) {
    title_ = title;
    emit changed();
}

void NavigationItem::setLeftBarButton(const QString& title, std::function<void()> action) {
    leftTitle_ = title;
    leftAction_ = std::move(action);
    emit changed();
}

void NavigationItem::triggerLeftBarButton() const {
    if (leftAction_)
        leftAction_();
}

void NavigationItem::setRightBarButton(const QString& title, std::function<void()> action) {
    delete rightView_.data();
    rightTitle_ = title;
    rightAction_ = std::move(action);
    emit changed();
}

void NavigationItem::triggerRightBarButton() const {
    if (rightAction_)
        rightAction_();
}

void NavigationItem::setRightBarCustomView(QWidget* view) {
    // Setting the view already held must stop here, because the delete below would destroy it just
    // before it is stored again.
    if (view == rightView_)
        return;
    delete rightView_.data();
    rightTitle_.clear();
    rightAction_ = nullptr;
    rightView_ = view;
    emit changed();
}
