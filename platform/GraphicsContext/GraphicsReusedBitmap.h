#pragma once
// Bitmaps drawn again and again at one size on one thread, as the frames of
// a movie. While a scope lives, the first bitmap context of the scope's size
// made on its thread draws into memory that the thread keeps from one scope
// to the next, cleared as a new context's pixels are, instead of fresh
// memory that the system hands out (and clears) page by page. The drawn
// pixels are then read where they are, as the drawing library left them:
// one native 32-bit word per pixel, alpha in the top byte, the colours
// premultiplied by it. Other threads and other sizes are not affected.
#include <cstdint>

namespace platform {

class ReusedBitmapScope {
public:
    ReusedBitmapScope(int pixelsWide, int pixelsHigh);
    ~ReusedBitmapScope();
    ReusedBitmapScope(const ReusedBitmapScope&) = delete;
    ReusedBitmapScope& operator=(const ReusedBitmapScope&) = delete;

    // The pixels once a context drew into them (read them after the
    // context is gone); null while none did.
    const uint32_t* pixels() const;
    int64_t bytesPerRow() const { return int64_t(width_) * 4; }
    int width() const { return width_; }
    int height() const { return height_; }

    // For the bitmap contexts: the kept memory, cleared, when a scope of
    // this size lives on the thread and has not handed it out yet.
    static unsigned char* claim(int pixelsWide, int pixelsHigh);

private:
    int width_, height_;
    bool claimed_ = false;
    ReusedBitmapScope* outer_;
};

}  // namespace platform
