// Blocks for large kept buffers: on a huge page boundary, a whole number of
// huge pages, zero, and writable to their last byte; where the system has no
// huge pages there are none, and the caller allocates as usual.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>

#include "platform/GraphicsContext/GraphicsLargePixels.h"

using platform::LargePixelBlocks;

TEST(LargePixelBlocks, BlocksAreWholeHugePagesOfZeroes) {
    for (const size_t asked : {size_t(1), size_t(300) << 10, LargePixelBlocks::kHugePage, LargePixelBlocks::kHugePage + 1}) {
        SCOPED_TRACE(asked);
        size_t bytes = asked;
        unsigned char* block = LargePixelBlocks::mapBlock(bytes);
        if (!block) {
            EXPECT_EQ(bytes, asked);  // no huge pages here: nothing changed
            continue;
        }
        EXPECT_EQ(reinterpret_cast<uintptr_t>(block) % LargePixelBlocks::kHugePage, 0u);
        EXPECT_EQ(bytes % LargePixelBlocks::kHugePage, 0u);
        EXPECT_GE(bytes, asked);
        EXPECT_LT(bytes - asked, LargePixelBlocks::kHugePage);
        size_t nonzero = 0;
        for (size_t i = 0; i < bytes; i += 4096) nonzero += block[i] != 0;
        EXPECT_EQ(nonzero, 0u);
        std::memset(block, 0xab, bytes);
        EXPECT_EQ(block[bytes - 1], 0xab);
        LargePixelBlocks::release(block, bytes);
    }
    size_t none = 0;
    EXPECT_EQ(LargePixelBlocks::mapBlock(none), nullptr);
}
