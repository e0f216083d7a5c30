#pragma once

#include "pagelink/BatchOptionEntity.h"

#include <QList>
#include <QString>

#include <functional>

class QWidget;

// The alerts and screens the batch service opens; they live in controls/.
class LinkScreens {
public:
    virtual ~LinkScreens() = default;
    // A cache alert with one button, presented over `host`; a press runs `pressed`. `name` is the
    // alert's object name, empty for none.
    virtual void showCacheAlert(const QString& name, const QString& title, const QString& message,
                                const QString& button, std::function<void()> pressed, QWidget* host) = 0;
    // Dismisses the cache alerts of that name, without running their buttons.
    virtual void dismissCacheAlerts(const QString& name) = 0;
    // The stored batch pages as a grouped list over the page's content; false without a page.
    virtual bool showCacheList(const QList<BatchOptionEntity>& rows) = 0;
};
