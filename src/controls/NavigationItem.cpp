#include "controls/NavigationItem.h"

#include <QWidget>

NavigationItem* NavigationItem::of(QWidget* screen) {
    if (auto* item = screen->findChild<NavigationItem*>(QString(), Qt::FindDirectChildrenOnly))
        return item;
    return new NavigationItem(screen);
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
