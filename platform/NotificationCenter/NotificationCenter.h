#pragma once
// Notifications: a name, the object that posts it and optional extra
// information, delivered at once, on the posting thread, to every observer
// registered for that name (or for every name) and for that object (or for
// any object). Observers are removed by the token registration answered, or
// all at once by the owner they were registered for.
//
// Thread-safe: observers may be added and removed from any thread, also
// from inside a delivery; one removed during a delivery is not called after
// its removal returned on the delivering thread.
#include <any>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace platform {

struct Notification {
    std::string name;
    const void* object = nullptr;  // the poster; identity only
    std::any userInfo;
};

class NotificationCenter {
public:
    using Token = std::uint64_t;  // 0 is never a valid token
    using Handler = std::function<void(const Notification&)>;

    static NotificationCenter& defaultCenter();

    NotificationCenter() = default;
    NotificationCenter(const NotificationCenter&) = delete;
    NotificationCenter& operator=(const NotificationCenter&) = delete;

    // An empty name observes every name; a null object any poster. `owner`
    // groups registrations for removeObserver(owner).
    Token addObserver(const void* owner, std::string name, const void* object, Handler handler);
    bool removeObserver(Token token);
    // Removes every registration made for `owner`; answers how many.
    size_t removeObserver(const void* owner);
    size_t observerCount() const;

    void post(const Notification& notification);
    void post(std::string name, const void* object, std::any userInfo = {});

private:
    struct Observer {
        Token token;
        const void* owner;
        std::string name;
        const void* object;
        std::shared_ptr<Handler> handler;
        std::shared_ptr<bool> live;
    };
    mutable std::mutex lock_;
    std::vector<Observer> observers_;
    Token nextToken_ = 1;
};

}  // namespace platform
