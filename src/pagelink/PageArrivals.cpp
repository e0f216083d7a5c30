#include "pagelink/PageArrivals.h"

#include "core/Globe.h"
#include "core/NotificationCenter.h"

PageArrivals& PageArrivals::shared() {
    static PageArrivals arrivals;
    return arrivals;
}

void PageArrivals::addReceiver(const void* owner, Receiver receiver) {
    std::lock_guard lock(mutex_);
    registrations_.push_back({owner, std::move(receiver), std::make_shared<std::atomic<bool>>(true)});
}

void PageArrivals::removeReceiver(const void* owner) {
    std::lock_guard lock(mutex_);
    std::erase_if(registrations_, [owner](const Registration& r) {
        if (r.owner != owner)
            return false;
        *r.alive = false;
        return true;
    });
}

void PageArrivals::post(const PageArray& page) {
    std::vector<Registration> receivers;
    {
        std::lock_guard lock(mutex_);
        receivers = registrations_;
    }
    for (const Registration& r : receivers)
        if (*r.alive)
            r.receiver(page);
    NotificationCenter::defaultCenter().post(Globe::getInstall()->CENTER_SOCKET_COMPLETE);
}
