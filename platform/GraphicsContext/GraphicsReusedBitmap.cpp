/*
 * Scopes form a stack for each thread, linked through outer_, and claim() hands the innermost
 * one's memory out at most once. Scopes must end in the reverse order of their making, since each
 * destructor puts its outer scope back.
 */
#include "platform/GraphicsContext/GraphicsReusedBitmap.h"

#include <cstring>
#include <new>

namespace platform {

namespace {

thread_local ReusedBitmapScope* innermostReusedScope = nullptr;

}  // namespace

ReusedBitmapScope::ReusedBitmapScope(std::vector<uint32_t>& memory, int pixelsWide, int pixelsHigh, Start start)
    : memory_(memory), width_(pixelsWide), height_(pixelsHigh), start_(start), outer_(innermostReusedScope) {
    innermostReusedScope = this;
}

ReusedBitmapScope::~ReusedBitmapScope() { innermostReusedScope = outer_; }

unsigned char* ReusedBitmapScope::claim(int pixelsWide, int pixelsHigh) {
    ReusedBitmapScope* scope = innermostReusedScope;
    // Only the innermost scope is asked; when it does not fit, the outer ones are not tried.
    if (!scope || scope->claimed_ || scope->width_ != pixelsWide || scope->height_ != pixelsHigh || pixelsWide < 1 ||
        pixelsHigh < 1)
        return nullptr;
    // A scope around this one may be drawing into the same memory.
    for (const ReusedBitmapScope* s = scope->outer_; s; s = s->outer_)
        if (s->claimed_ && &s->memory_ == &scope->memory_) return nullptr;
    std::vector<uint32_t>& memory = scope->memory_;
    const size_t count = size_t(pixelsWide) * size_t(pixelsHigh);
    if (memory.size() != count) {
        try {
            // Frees the old pixels before asking for new ones, so both are never held together. On
            // failure the memory is left empty and the scope unclaimed, so pixels() stays null.
            std::vector<uint32_t>().swap(memory);
            memory.assign(count, 0);
        } catch (const std::bad_alloc&) {
            return nullptr;  // the context makes its own, or reports that it cannot
        }
    } else if (scope->start_ == Start::Cleared) {
        std::memset(memory.data(), 0, count * sizeof(uint32_t));
    }
    scope->claimed_ = true;
    return reinterpret_cast<unsigned char*>(memory.data());
}

}  // namespace platform
