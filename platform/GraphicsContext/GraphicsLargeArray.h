#pragma once
// A large scratch array of plain values for one drawing call (inside the
// module only), on huge pages where the system offers them: fresh memory is
// faulted in a small page at a time, and the tens of megabytes of edges of
// a large crisp stroke would cost thousands of faults. The values start
// zero.
#include <cstddef>
#include <type_traits>
#include <vector>

#include "platform/GraphicsContext/GraphicsLargePixels.h"

namespace platform {

template <class T>
class LargeArray {
    static_assert(std::is_trivially_copyable_v<T> && std::is_trivially_destructible_v<T>);

public:
    explicit LargeArray(size_t count) : count_(count) {
        constexpr size_t kLeastBytes = LargePixelBlocks::kHugePage;
        bytes_ = count * sizeof(T);
        block_ = bytes_ >= kLeastBytes ? LargePixelBlocks::mapBlock(bytes_) : nullptr;
        if (!block_) fallback_.resize(count);
    }
    ~LargeArray() { LargePixelBlocks::release(block_, bytes_); }
    LargeArray(const LargeArray&) = delete;
    LargeArray& operator=(const LargeArray&) = delete;

    T* data() { return block_ ? reinterpret_cast<T*>(block_) : fallback_.data(); }
    const T* data() const { return block_ ? reinterpret_cast<const T*>(block_) : fallback_.data(); }
    size_t size() const { return count_; }
    T& operator[](size_t k) { return data()[k]; }

private:
    size_t count_, bytes_ = 0;
    unsigned char* block_ = nullptr;
    std::vector<T> fallback_;
};

}  // namespace platform
