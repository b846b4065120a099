#pragma once
// The pixels of large bitmaps, on the system's huge pages where it has them.
// A window-sized bitmap made for a frame takes fresh memory, faulted in by
// the system a small page at a time (a thousand faults for a window's worth,
// the most of a process's first frame); on huge pages two do. The block of
// the last large bitmap let go is kept for the next one of about its size,
// cleared, as the allocator would have kept it. Other large buffers that
// are kept and drawn into (a thread's glyph mask) take blocks too.
#include <cairo.h>

#include <cstddef>

namespace platform {

class LargePixelBlocks {
public:
    // An image surface of 32-bit pixels, all zero, whose memory is such a
    // block; null for a bitmap too small for huge pages, or where the
    // system does not give them (the caller makes its surface as usual).
    static cairo_surface_t* createSurface(int pixelsWide, int pixelsHigh);

    // Fresh memory of at least `bytes`, zero, on huge pages where the system
    // has them (`bytes` becomes the block's size, a whole number of huge
    // pages); null when it cannot be mapped. Let go with release().
    static unsigned char* mapBlock(size_t& bytes);
    static void release(unsigned char* block, size_t bytes);

    static constexpr size_t kHugePage = size_t(2) << 20;
};

}  // namespace platform
