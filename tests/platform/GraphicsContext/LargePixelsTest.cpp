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

// The block last kept goes, as it was left, to the next taker it fits (at
// least its size and not more than twice it); others get fresh zero blocks.
TEST(LargePixelBlocks, AKeptBlockGoesAsLeftToTheNextThatFits) {
    const size_t huge = LargePixelBlocks::kHugePage;
    size_t bytes = 3 * huge / 2;
    unsigned char* block = LargePixelBlocks::mapBlock(bytes);
    if (!block) GTEST_SKIP() << "no huge pages here";
    std::memset(block, 0xab, bytes);
    LargePixelBlocks::keep(block, bytes);
    struct Case {
        size_t asked;
        bool getsTheKept;
    };
    for (const Case c : {Case{huge / 2, false}, Case{3 * huge, false}, Case{huge + 1, true}, Case{2 * huge, true}}) {
        SCOPED_TRACE(c.asked);
        size_t got = c.asked;
        unsigned char* taken = LargePixelBlocks::takeKept(got);
        ASSERT_NE(taken, nullptr);
        EXPECT_EQ(taken == block, c.getsTheKept);
        EXPECT_GE(got, c.asked);
        EXPECT_EQ(taken[0], c.getsTheKept ? 0xab : 0);
        EXPECT_EQ(taken[got - 1], c.getsTheKept ? 0xab : 0);
        if (c.getsTheKept)
            LargePixelBlocks::keep(taken, got);  // back for the next case
        else
            LargePixelBlocks::release(taken, got);
    }
    // Keeping another lets go of the one kept before.
    size_t other = huge;
    unsigned char* second = LargePixelBlocks::mapBlock(other);
    ASSERT_NE(second, nullptr);
    LargePixelBlocks::keep(second, other);
    size_t got = huge;  // the first block would fit too
    unsigned char* taken = LargePixelBlocks::takeKept(got);
    EXPECT_EQ(taken, second);
    LargePixelBlocks::release(taken, got);
}
