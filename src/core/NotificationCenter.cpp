#include "core/NotificationCenter.h"

#include <algorithm>

NotificationCenter& NotificationCenter::defaultCenter() {
    static NotificationCenter center;
    return center;
}

void NotificationCenter::addObserver(const void* owner, const QString& name, Handler handler) {
    std::lock_guard lock(mutex_);
    registrations_.push_back({owner, name, std::move(handler), std::make_shared<std::atomic<bool>>(true)});
}

void NotificationCenter::removeObserver(const void* owner) {
    std::lock_guard lock(mutex_);
    std::erase_if(registrations_, [owner](const Registration& r) {
        if (r.owner != owner)
            return false;
        *r.alive = false;
        return true;
    });
}

void NotificationCenter::removeObserver(const void* owner, const QString& name) {
    std::lock_guard lock(mutex_);
    std::erase_if(registrations_, [owner, &name](const Registration& r) {
        if (r.owner != owner || r.name != name)
            return false;
        *r.alive = false;
        return true;
    });
}

void NotificationCenter::post(const QString& name, std::any object, QVariantMap userInfo) {
    std::vector<Registration> matching;
    {
        std::lock_guard lock(mutex_);
        for (const auto& r : registrations_) {
            if (r.name == name)
                matching.push_back(r);
        }
    }
    const Notification notification{name, std::move(object), std::move(userInfo)};
    for (const auto& r : matching) {
        if (*r.alive)
            r.handler(notification);
    }
}
