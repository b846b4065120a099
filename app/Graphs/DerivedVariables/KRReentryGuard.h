#pragma once
// A re-entry guard for values computed from columns, commands or other
// variables: while one computation of an owner runs on a thread, a request
// for the same owner on that thread (the computation came back to itself)
// is refused instead of waiting. Requests on other threads are not refused:
// a busy owner elsewhere is no cycle. The flag is per owner and per thread.
#include <algorithm>
#include <vector>

class KRReentryGuard {
public:
    explicit KRReentryGuard(const void* owner) : owner_(owner) {
        std::vector<const void*>& busy = busyOwners();
        entered_ = std::find(busy.begin(), busy.end(), owner) == busy.end();
        if (entered_) busy.push_back(owner);
    }
    ~KRReentryGuard() {
        if (!entered_) return;
        std::vector<const void*>& busy = busyOwners();
        busy.erase(std::find(busy.begin(), busy.end(), owner_));
    }
    KRReentryGuard(const KRReentryGuard&) = delete;
    KRReentryGuard& operator=(const KRReentryGuard&) = delete;
    // False when a computation of the owner already runs on this thread.
    bool entered() const { return entered_; }

private:
    static std::vector<const void*>& busyOwners() {
        thread_local std::vector<const void*> busy;
        return busy;
    }
    const void* owner_;
    bool entered_ = false;
};
