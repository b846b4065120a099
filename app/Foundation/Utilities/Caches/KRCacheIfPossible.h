#pragma once
// Holds one object that may be rebuilt at any time, such as an image
// input's rendered cache. When the program posts "Clean Up" (memory is
// short), the holder lets its object go; the owner rebuilds it on demand.
#include <memory>

class KRCacheIfPossible {
public:
    static std::shared_ptr<KRCacheIfPossible> createWithObject(std::shared_ptr<void> object);
    explicit KRCacheIfPossible(std::shared_ptr<void> object);
    ~KRCacheIfPossible();
    KRCacheIfPossible(const KRCacheIfPossible&) = delete;
    KRCacheIfPossible& operator=(const KRCacheIfPossible&) = delete;

    // none after a clean-up.
    const std::shared_ptr<void>& object() const { return object_; }
    void cacheNeedsCleaning() { object_.reset(); }

private:
    std::shared_ptr<void> object_;
};
