#pragma once

#include "core/OwnedReceivers.h"

#include <QList>

#include <memory>

struct Component;
using PageArray = QList<std::shared_ptr<Component>>;

// The decoded pages on their way to the page controllers that take pages now (the main one, or a
// dialog page's while it shows), handed over as they are. Receivers are called synchronously on
// the poster's thread, in the order they came; one removed while a post is under way is not called
// any more. After the receivers the socket's "communicationComplete" is posted, with no object, for
// whoever waits only for the moment.
class PageArrivals {
public:
    using Receiver = std::function<void(const PageArray& page)>;

    static PageArrivals& shared();

    void addReceiver(const void* owner, Receiver receiver);
    void removeReceiver(const void* owner);
    void post(const PageArray& page);

private:
    // One key: every receiver takes every page.
    OwnedReceivers<bool, const PageArray&> receivers_;
};
