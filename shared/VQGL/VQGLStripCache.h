#pragma once
// The shared tessellations of the solids: one entry a division count, built
// on first request and kept for the process. Counts outside the cache's
// range are built for the caller alone and not kept, so no count indexes
// past the cache.
#include <array>
#include <cstdint>
#include <functional>
#include <mutex>

template <typename Entry>
class VQGLStripCache {
public:
    static constexpr int32_t kEntries = 100;
    Entry get(int32_t division, const std::function<Entry()>& make) {
        if (division < 0 || division >= kEntries) return make();
        std::lock_guard guard(lock_);
        Entry& entry = entries_[static_cast<size_t>(division)];
        if (!entry) entry = make();
        return entry;
    }

private:
    std::mutex lock_;
    std::array<Entry, kEntries> entries_{};
};
