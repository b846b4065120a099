/*
 * Keeps secrets in a map in this process and hands out the one store the whole process shares,
 * which is such a map until another is installed. Each memory store locks its own mutex in every
 * call; a second mutex guards only the slot that holds the shared store.
 */
#include "platform/CredentialStore/CredentialStore.h"

#include <map>
#include <mutex>
#include <utility>

namespace platform {

namespace {

class MemoryStore final : public CredentialStore {
public:
    bool store(const std::string& service, const std::string& account, const std::string& secret,
               std::string*) override {
        std::lock_guard lock(mutex_);
        secrets_[{service, account}] = secret;
        return true;
    }
    std::optional<std::string> find(const std::string& service, const std::string& account) override {
        std::lock_guard lock(mutex_);
        auto it = secrets_.find({service, account});
        if (it == secrets_.end()) return std::nullopt;
        return it->second;
    }
    bool remove(const std::string& service, const std::string& account) override {
        std::lock_guard lock(mutex_);
        return secrets_.erase({service, account}) > 0;
    }

private:
    std::mutex mutex_;
    std::map<std::pair<std::string, std::string>, std::string> secrets_;
};

std::mutex& sharedMutex() {
    static std::mutex m;
    return m;
}

// Call with sharedMutex() held. The memory store is made on first use, so the slot is filled
// before the first reader sees it.
std::unique_ptr<CredentialStore>& sharedSlot() {
    static std::unique_ptr<CredentialStore> slot = CredentialStore::makeMemoryStore();
    return slot;
}

}  // namespace

std::unique_ptr<CredentialStore> CredentialStore::makeMemoryStore() {
    return std::make_unique<MemoryStore>();
}

// The lock covers only the fetch; the reference lasts until setShared destroys that store.
CredentialStore& CredentialStore::shared() {
    std::lock_guard lock(sharedMutex());
    return *sharedSlot();
}

void CredentialStore::setShared(std::unique_ptr<CredentialStore> store) {
    std::lock_guard lock(sharedMutex());
    // Null installs a fresh, empty memory store, so shared() always has an object to dereference.
    sharedSlot() = store ? std::move(store) : makeMemoryStore();
}

}  // namespace platform
