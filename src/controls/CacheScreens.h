#pragma once

#include "pagelink/LinkScreens.h"

// The batch service's cache alerts (CacheDilog) and its list of stored batch pages (CacheTableView).
class CacheScreens final : public LinkScreens {
public:
    void showCacheAlert(const QString& name, const QString& title, const QString& message,
                        const QString& button, std::function<void()> pressed, QWidget* host) override;
    void dismissCacheAlerts(const QString& name) override;
    bool showCacheList(const QList<BatchOptionEntity>& rows) override;
};
