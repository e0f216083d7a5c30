#pragma once

#include "core/OwnedReceivers.h"

#include <QString>
#include <QVariantMap>

#include <any>
#include <functional>

struct Notification {
    QString name;
    std::any object;
    QVariantMap userInfo;
};

// The process-wide notification centre. Observers are called synchronously on the posting thread;
// an observer removed while a post is under way is not called any more.
class NotificationCenter {
public:
    using Handler = std::function<void(const Notification&)>;

    static NotificationCenter& defaultCenter();

    void addObserver(const void* owner, const QString& name, Handler handler);
    void removeObserver(const void* owner);
    void removeObserver(const void* owner, const QString& name);
    void post(const QString& name, std::any object = {}, QVariantMap userInfo = {});

private:
    OwnedReceivers<QString, const Notification&> observers_;
};
