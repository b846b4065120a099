#pragma once
// The GPU buffers an object builds from its arrays on first request and
// keeps: one lock for all of an object's buffers, so that two callers asking
// for the same buffer at once build it once.
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <vector>

#include "platform/Gpu/GpuDevice.h"

class VQGLBufferCache {
public:
    using Slot = std::shared_ptr<platform::GpuBuffer>;
    // The slot's buffer, made from the bytes when it is empty.
    Slot get(Slot& slot, platform::GpuDevice& device, const std::function<std::vector<uint8_t>()>& bytes) {
        std::lock_guard guard(lock_);
        if (!slot) {
            const std::vector<uint8_t> data = bytes();
            slot = device.newBuffer(data.data(), data.size());
        }
        return slot;
    }
    std::mutex& lock() const { return lock_; }

private:
    mutable std::mutex lock_;
};
