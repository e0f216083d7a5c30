/*
 * Passes each page to the receivers, all registered under the single key true, then posts a
 * notification.
 */
#include "pagelink/PageArrivals.h"

#include "core/Globe.h"
#include "core/NotificationCenter.h"

PageArrivals& PageArrivals::shared() {
    static PageArrivals arrivals;
    return arrivals;
}

void PageArrivals::addReceiver(const void* owner, Receiver receiver) {
    receivers_.add(owner, true, std::move(receiver));
}

void PageArrivals::removeReceiver(const void* owner) {
    receivers_.remove(owner);
}

// Receivers run first, so whoever waits for the notification finds the page already handed over.
void PageArrivals::post(const PageArray& page) {
    receivers_.call(true, page);
    NotificationCenter::defaultCenter().post(Globe::getInstall()->CENTER_SOCKET_COMPLETE);
}
