#include "platform/GraphicsContext/GraphicsReusedBitmap.h"

#include <cstring>
#include <new>
#include <vector>

namespace platform {

namespace {

thread_local ReusedBitmapScope* innermostReusedScope = nullptr;
// The thread's pixels, kept between scopes.
thread_local std::vector<uint32_t> keptBitmapPixels;

}  // namespace

ReusedBitmapScope::ReusedBitmapScope(int pixelsWide, int pixelsHigh)
    : width_(pixelsWide), height_(pixelsHigh), outer_(innermostReusedScope) {
    innermostReusedScope = this;
}

ReusedBitmapScope::~ReusedBitmapScope() { innermostReusedScope = outer_; }

const uint32_t* ReusedBitmapScope::pixels() const { return claimed_ ? keptBitmapPixels.data() : nullptr; }

unsigned char* ReusedBitmapScope::claim(int pixelsWide, int pixelsHigh) {
    ReusedBitmapScope* scope = innermostReusedScope;
    if (!scope || scope->width_ != pixelsWide || scope->height_ != pixelsHigh || pixelsWide < 1 || pixelsHigh < 1)
        return nullptr;
    // The thread has one keptBitmapPixels bitmap: a scope around this one may be using it.
    for (const ReusedBitmapScope* s = scope; s; s = s->outer_)
        if (s->claimed_) return nullptr;
    const size_t count = size_t(pixelsWide) * size_t(pixelsHigh);
    if (keptBitmapPixels.size() != count) {
        try {
            std::vector<uint32_t>().swap(keptBitmapPixels);
            keptBitmapPixels.assign(count, 0);
        } catch (const std::bad_alloc&) {
            return nullptr;  // the context makes its own, or reports that it cannot
        }
    } else {
        std::memset(keptBitmapPixels.data(), 0, count * sizeof(uint32_t));
    }
    scope->claimed_ = true;
    return reinterpret_cast<unsigned char*>(keptBitmapPixels.data());
}

}  // namespace platform
