/*
 * Hands registration, removal and posting to one table keyed by notification name, with the owner
 * pointer serving as the handle for removal.
 */
#include "core/NotificationCenter.h"

NotificationCenter& NotificationCenter::defaultCenter() {
    static NotificationCenter center;
    return center;
}

void NotificationCenter::addObserver(const void* owner, const QString& name, Handler handler) {
    observers_.add(owner, name, std::move(handler));
}

void NotificationCenter::removeObserver(const void* owner) {
    observers_.remove(owner);
}

void NotificationCenter::removeObserver(const void* owner, const QString& name) {
    observers_.remove(owner, name);
}

void NotificationCenter::post(const QString& name, std::any object, QVariantMap userInfo) {
    // The name is both the lookup key and part of the notification, so one handler registered
    // under several names can tell them apart.
    observers_.call(name, Notification{name, std::move(object), std::move(userInfo)});
}
