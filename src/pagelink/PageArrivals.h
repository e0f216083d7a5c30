#pragma once

#include <QList>

#include <atomic>
#include <functional>
#include <memory>
#include <mutex>
#include <vector>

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
    struct Registration {
        const void* owner;
        Receiver receiver;
        std::shared_ptr<std::atomic<bool>> alive;
    };

    std::mutex mutex_;
    std::vector<Registration> registrations_;
};
