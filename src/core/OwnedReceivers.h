/*
 * Keeps a mutex-guarded list of callbacks, each tied to an owner pointer and a key. A call copies
 * the matching entries under the lock and runs them after releasing it, so a receiver may itself
 * add, remove or call. An entry and its copies share one flag through a shared_ptr, which is how a
 * removal reaches a call already working on its copies.
 */
#pragma once

#include <algorithm>
#include <atomic>
#include <functional>
#include <memory>
#include <mutex>
#include <vector>

// Receivers registered by an owner under a key, called synchronously on the calling thread in the
// order they came. One removed while a call is under way is not called any more. Any thread.
template <class Key, class... Args> class OwnedReceivers {
public:
    using Receiver = std::function<void(Args...)>;

    void add(const void* owner, Key key, Receiver receiver) {
        std::lock_guard lock(mutex_);
        registrations_.push_back(
            {owner, std::move(key), std::move(receiver), std::make_shared<std::atomic<bool>>(true)});
    }

    void remove(const void* owner) {
        removeWhere([owner](const Registration& r) { return r.owner == owner; });
    }

    void remove(const void* owner, const Key& key) {
        removeWhere([owner, &key](const Registration& r) { return r.owner == owner && r.key == key; });
    }

    void call(const Key& key, Args... args) {
        std::vector<Registration> matching;
        {
            std::lock_guard lock(mutex_);
            std::copy_if(registrations_.begin(), registrations_.end(), std::back_inserter(matching),
                         [&key](const Registration& r) { return r.key == key; });
        }
        // The arguments are passed on as lvalues, not forwarded, so that one receiver cannot move
        // them away from the next.
        for (const Registration& r : matching)
            if (*r.alive)
                r.receiver(args...);
    }

private:
    struct Registration {
        const void* owner;
        Key key;
        Receiver receiver;
        std::shared_ptr<std::atomic<bool>> alive;
    };

    template <class Match> void removeWhere(Match match) {
        std::lock_guard lock(mutex_);
        // The flag is cleared before the entry goes, because copies taken by call() outlive the
        // entry and test it.
        std::erase_if(registrations_, [&match](const Registration& r) {
            if (!match(r))
                return false;
            *r.alive = false;
            return true;
        });
    }

    std::mutex mutex_;
    std::vector<Registration> registrations_;
};
