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

    static constexpr size_t kHugePage = size_t(2) << 20;
};

}  // namespace platform
