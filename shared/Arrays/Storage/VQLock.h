#pragma once
// A counted handle to one mutex: every copy of a VQLock shares the same lock,
// so a value type that carries one (1D plots, meshes, the per-type memory
// counts of the arrays) serialises work on data that all its copies share.
#include <cstdint>
#include <mutex>

class VQLock {
public:
    VQLock();
    VQLock(const VQLock& other);
    VQLock& operator=(const VQLock& other);
    ~VQLock();

    void Lock() const { mutex_->lock(); }
    void Unlock() const { mutex_->unlock(); }

    // Whether two handles share one lock (tests and assertions).
    bool SharesLockWith(const VQLock& other) const { return countMutex_ == other.countMutex_; }
    int32_t ReferenceCount() const;

private:
    void ReleaseWhileCountLocked();

    std::mutex* mutex_;
    std::mutex* countMutex_;
    int32_t* count_;
};

// Holds a VQLock for one scope.
class VQLockGuard {
public:
    explicit VQLockGuard(const VQLock& lock) : lock_(lock) { lock_.Lock(); }
    ~VQLockGuard() { lock_.Unlock(); }
    VQLockGuard(const VQLockGuard&) = delete;
    VQLockGuard& operator=(const VQLockGuard&) = delete;

private:
    const VQLock& lock_;
};
