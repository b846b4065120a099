#include "shared/Arrays/Storage/VQLock.h"

VQLock::VQLock() : mutex_(new std::mutex), countMutex_(new std::mutex), count_(new int32_t(1)) {}

VQLock::VQLock(const VQLock& other)
    : mutex_(other.mutex_), countMutex_(other.countMutex_), count_(other.count_) {
    std::lock_guard<std::mutex> guard(*countMutex_);
    ++*count_;
}

// Drops this handle's reference; countMutex_ is held on entry and released here.
void VQLock::ReleaseWhileCountLocked() {
    if (--*count_ == 0) {
        delete mutex_;
        countMutex_->unlock();
        delete countMutex_;
        delete count_;
    } else {
        countMutex_->unlock();
    }
    mutex_ = nullptr;
    countMutex_ = nullptr;
    count_ = nullptr;
}

// The new lock is retained before the old one is released, each under its own
// count mutex alone: two threads assigning crosswise can never deadlock.
VQLock& VQLock::operator=(const VQLock& other) {
    if (countMutex_ == other.countMutex_) return *this;
    {
        std::lock_guard<std::mutex> guard(*other.countMutex_);
        ++*other.count_;
    }
    std::mutex* newMutex = other.mutex_;
    std::mutex* newCountMutex = other.countMutex_;
    int32_t* newCount = other.count_;
    countMutex_->lock();
    ReleaseWhileCountLocked();
    mutex_ = newMutex;
    countMutex_ = newCountMutex;
    count_ = newCount;
    return *this;
}

VQLock::~VQLock() {
    if (!countMutex_) return;
    countMutex_->lock();
    ReleaseWhileCountLocked();
}

int32_t VQLock::ReferenceCount() const {
    std::lock_guard<std::mutex> guard(*countMutex_);
    return *count_;
}
