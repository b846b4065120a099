#pragma once
// Bitmaps drawn again and again at one size, as the frames of a movie.
// While a scope lives, the first bitmap context of the scope's size made on
// its thread draws into the caller's memory, which the caller keeps from
// one frame to the next (cleared as a new context's pixels are), instead of
// fresh memory that the system hands out, and clears, page by page. The
// drawn pixels are then read where they are, as the drawing library left
// them: one native 32-bit word per pixel, alpha in the top byte, the
// colours premultiplied by it. Other threads and other sizes are not
// affected. A caller whose drawing paints every pixel opaque before
// anything else (a frame on its opaque background) can have the memory
// handed over as the last frame left it, without clearing it first.
#include <cstdint>
#include <vector>

namespace platform {

class ReusedBitmapScope {
public:
    enum class Start {
        Cleared,  // every pixel transparent, as in a new context
        AsLeft,   // what was there: only for drawings that paint every pixel opaque first
    };
    // `memory` is resized to the bitmap when a context takes it (memory of
    // another size starts cleared either way).
    ReusedBitmapScope(std::vector<uint32_t>& memory, int pixelsWide, int pixelsHigh, Start start = Start::Cleared);
    ~ReusedBitmapScope();
    ReusedBitmapScope(const ReusedBitmapScope&) = delete;
    ReusedBitmapScope& operator=(const ReusedBitmapScope&) = delete;

    // The pixels once a context drew into them (read them after the
    // context is gone); null while none did.
    const uint32_t* pixels() const { return claimed_ ? memory_.data() : nullptr; }
    int64_t bytesPerRow() const { return int64_t(width_) * 4; }

    // For the bitmap contexts: the scope's memory, started as the scope
    // says, when a scope of this size lives on the thread and has not
    // handed it out yet.
    static unsigned char* claim(int pixelsWide, int pixelsHigh);

private:
    std::vector<uint32_t>& memory_;
    int width_, height_;
    Start start_;
    bool claimed_ = false;
    ReusedBitmapScope* outer_;
};

}  // namespace platform
