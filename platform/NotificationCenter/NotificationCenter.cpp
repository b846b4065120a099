/*
 * Keeps all observers in one list under one mutex and calls their handlers with that mutex
 * released. A post first copies the matching handlers and their shared live flags, then reads each
 * flag again just before its call. Handlers can therefore add, remove or post during a delivery
 * without deadlock.
 */
#include "platform/NotificationCenter/NotificationCenter.h"

#include <algorithm>
#include <utility>

namespace platform {

NotificationCenter& NotificationCenter::defaultCenter() {
    static NotificationCenter* center = new NotificationCenter;  // other threads may post while the process ends
    return *center;
}

NotificationCenter::Token NotificationCenter::addObserver(const void* owner, std::string name, const void* object,
                                                          Handler handler) {
    // Calling an empty std::function would throw in the middle of a delivery, so none is ever
    // stored.
    if (!handler) return 0;
    std::lock_guard<std::mutex> guard(lock_);
    Token token = nextToken_++;
    observers_.push_back(Observer{token, owner, std::move(name), object,
                                  std::make_shared<Handler>(std::move(handler)), std::make_shared<bool>(true)});
    return token;
}

bool NotificationCenter::removeObserver(Token token) {
    std::lock_guard<std::mutex> guard(lock_);
    auto it = std::find_if(observers_.begin(), observers_.end(), [&](const Observer& o) { return o.token == token; });
    if (it == observers_.end()) return false;
    *it->live = false;
    observers_.erase(it);
    return true;
}

size_t NotificationCenter::removeObserver(const void* owner) {
    std::lock_guard<std::mutex> guard(lock_);
    size_t before = observers_.size();
    // The flags are cleared before the entries go, because a post under way holds copies of them
    // and no longer looks at the list.
    for (auto& o : observers_)
        if (o.owner == owner) *o.live = false;
    std::erase_if(observers_, [&](const Observer& o) { return o.owner == owner; });
    return before - observers_.size();
}

size_t NotificationCenter::observerCount() const {
    std::lock_guard<std::mutex> guard(lock_);
    return observers_.size();
}

void NotificationCenter::post(const Notification& notification) {
    // The shared pointers keep a handler alive even if it removes itself while running. Observers
    // added during the delivery first hear the next post.
    std::vector<std::pair<std::shared_ptr<Handler>, std::shared_ptr<bool>>> targets;
    {
        std::lock_guard<std::mutex> guard(lock_);
        for (const auto& o : observers_) {
            if (!o.name.empty() && o.name != notification.name) continue;
            if (o.object && o.object != notification.object) continue;
            targets.emplace_back(o.handler, o.live);
        }
    }
    for (auto& [handler, live] : targets) {
        bool stillLive;
        {
            std::lock_guard<std::mutex> guard(lock_);
            stillLive = *live;
        }
        if (stillLive) (*handler)(notification);
    }
}

void NotificationCenter::post(std::string name, const void* object, std::any userInfo) {
    post(Notification{std::move(name), object, std::move(userInfo)});
}

}  // namespace platform
