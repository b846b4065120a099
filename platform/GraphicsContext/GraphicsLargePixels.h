#pragma once
// Large buffers that are kept and drawn into again and again (a thread's
// glyph mask), on the system's huge pages where it has them. Fresh memory
// is faulted in by the system a small page at a time: a window's worth of
// mask costs two hundred faults in the first frame that draws text, on
// huge pages one.
#include <cstddef>

namespace platform {

class LargePixelBlocks {
public:
    // Fresh memory of at least `bytes`, zero, on a huge page boundary and
    // asked to be on huge pages (`bytes` becomes the block's size, a whole
    // number of huge pages); null where the system does not offer huge pages
    // or the block cannot be mapped. Let go with release().
    static unsigned char* mapBlock(size_t& bytes);
    static void release(unsigned char* block, size_t bytes);

    // For pictures whose memory may start as anything (the caller clears
    // what it needs): the block last handed to keep() when it fits `bytes`
    // and is not more than twice that, its content as left, else a fresh
    // block as mapBlock() gives. A window drawn frame after frame then takes
    // its pixels from memory already faulted in, and its first frame takes
    // them on huge pages. Any thread; null where mapBlock() gives none.
    static unsigned char* takeKept(size_t& bytes);
    // Keeps `block` (from takeKept or mapBlock, of `bytes`) for the next
    // takeKept, letting go of the one kept before; blocks of more than 64 MB
    // are let go at once.
    static void keep(unsigned char* block, size_t bytes);

    static constexpr size_t kHugePage = size_t(2) << 20;
};

}  // namespace platform
